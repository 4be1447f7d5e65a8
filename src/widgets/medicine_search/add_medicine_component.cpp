#include "widgets/medicine_search/add_medicine_component.h"

#include "services/medicine_search/custom_medicine_draft.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

QComboBox *editableCombo(const QStringList &items, const QString &hint, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->lineEdit()->setPlaceholderText(hint);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

} // namespace

const QStringList &AddMedicineComponent::builtInForms()
{
    static const QStringList forms{
        "Tablet", "Capsule", "Chewable Tablet", "Dispersible Tablet", "Effervescent Tablet",
        "Extended Release Tablet", "Film Coated Tablet", "Lozenge", "Orally Disintegrating Tablet",
        "Sublingual Tablet", "Troche", "Syrup", "Suspension", "Solution", "Oral Drops", "Elixir", "Emulsion",
        "Tincture", "Injection", "IV Infusion", "IM Injection", "SC Injection", "Prefilled Syringe", "Ampoule",
        "Vial", "Cream", "Ointment", "Gel", "Lotion", "Paste", "Powder (Topical)", "Spray (Topical)", "Foam",
        "Patch", "Transdermal Patch", "Eye Drops", "Eye Ointment", "Ear Drops", "Nasal Drops", "Nasal Spray",
        "Inhaler", "Nebulizer Solution", "Rotacaps", "Respules", "Suppository", "Rectal Suppository",
        "Vaginal Suppository", "Vaginal Tablet", "Vaginal Cream", "Enema", "Soap", "Soap Bar", "Acne Soap Bar",
        "Medicated Shampoo", "Shampoo", "Body Wash", "Face Wash", "Cleanser", "Powder", "Sachet", "Granules",
        "Mouthwash", "Gargle", "Dental Gel", "Toothpaste", "Implant", "Pessary"};
    return forms;
}

AddMedicineComponent::AddMedicineComponent(Inputs inputs, Actions actions, QWidget *parent)
    : QFrame(parent), _actions(std::move(actions))
{
    setObjectName(QStringLiteral("add_medicine_component"));
    setFixedWidth(720);
    setStyleSheet(QStringLiteral("#add_medicine_component { background: palette(base); border-radius: 12px;"
                                 " border: 1px solid palette(mid); }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    auto *title = new QLabel(QStringLiteral("<b>Add New Medicine</b><br><span style='color:gray'>Create a custom "
                                            "medicine entry</span>"),
                             this);
    column->addWidget(title);
    auto *form = new QFormLayout;
    _brand = new QLineEdit(inputs.initialBrandName, this);
    _brand->setObjectName(QStringLiteral("add_medicine_brand"));
    _brand->setPlaceholderText(QStringLiteral("Enter medicine brand name"));
    form->addRow(QStringLiteral("Brand Name (Required) :"), _brand);
    _form = editableCombo(builtInForms(), QStringLiteral("Search or type to create new form..."), this);
    _form->setObjectName(QStringLiteral("add_medicine_form"));
    form->addRow(QStringLiteral("Form (Required) :"), _form);
    _manufacturer = editableCombo(inputs.manufacturers, QStringLiteral("Search or type to create new manufacturer..."),
                                  this);
    form->addRow(QStringLiteral("Manufacturer :"), _manufacturer);
    auto *genericRow = new QHBoxLayout;
    _generic = editableCombo(inputs.generics, QStringLiteral("Search or type to add generic..."), this);
    _strength = new QLineEdit(this);
    _strength->setPlaceholderText(QStringLiteral("Enter Strength"));
    auto *add = new QPushButton(QStringLiteral("Add"), this);
    genericRow->addWidget(_generic, 3);
    genericRow->addWidget(_strength, 2);
    genericRow->addWidget(add);
    form->addRow(QStringLiteral("Generic Composition :"), genericRow);
    _generics = new QListWidget(this);
    _generics->setMaximumHeight(90);
    form->addRow(QString(), _generics);
    column->addLayout(form);
    _error = new QLabel(this);
    _error->setObjectName(QStringLiteral("add_medicine_error"));
    _error->setStyleSheet(QStringLiteral("color: #DC2626;"));
    _error->hide();
    column->addWidget(_error);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *create = new QPushButton(QStringLiteral("Create Medicine"), this);
    create->setObjectName(QStringLiteral("add_medicine_create"));
    create->setDefault(true);
    buttons->addWidget(cancel, 1);
    buttons->addWidget(create, 2);
    column->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, [this] {
        addGeneric(_generic->currentText(), _strength->text());
        _generic->setCurrentIndex(-1);
        _generic->clearEditText();
        _strength->clear();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (_actions.cancel)
            _actions.cancel();
    });
    connect(create, &QPushButton::clicked, this, &AddMedicineComponent::createMedicine);
}

void AddMedicineComponent::addGeneric(const QString &name, const QString &strength)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return;
    for (int i = 0; i < _generics->count(); ++i) {
        if (_generics->item(i)->data(Qt::UserRole).toString().compare(n, Qt::CaseInsensitive) == 0)
            return;
    }
    auto *item = new QListWidgetItem(strength.trimmed().isEmpty() ? n : n + u' ' + strength.trimmed(), _generics);
    item->setData(Qt::UserRole, n);
    item->setData(Qt::UserRole + 1, strength.trimmed());
}

void AddMedicineComponent::createMedicine()
{
    CustomMedicineDraft draft;
    draft.brandName = _brand->text();
    draft.dosageForm = _form->currentText();
    draft.manufacturer = _manufacturer->currentText();
    for (int i = 0; i < _generics->count(); ++i)
        draft.generics.append(qMakePair(_generics->item(i)->data(Qt::UserRole).toString(),
                                        _generics->item(i)->data(Qt::UserRole + 1).toString()));
    const auto built = draft.build();
    if (const auto *message = std::get_if<QString>(&built)) {
        _error->setText(*message);
        _error->show();
        return;
    }
    _error->hide();
    if (_actions.created)
        _actions.created(std::get<MedicineData>(built));
}

} // namespace orvanta
