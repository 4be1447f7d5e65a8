#include "widgets/medicine_search/formulation_tab_picker.h"

#include "models/medicine/medicine_form_type.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta {

FormulationTabPicker::FormulationTabPicker(const QStringList &current, QWidget *parent)
    : QDialog(parent), _working(current.begin(), current.end())
{
    setObjectName(QStringLiteral("formulation_tab_picker"));
    setWindowTitle(QStringLiteral("Customize filter tabs"));
    auto *column = new QVBoxLayout(this);
    _line = new QLabel(this);
    _line->setObjectName(QStringLiteral("tab_picker_count"));
    _line->setWordWrap(true);
    column->addWidget(_line);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget(scroll);
    auto *list = new QVBoxLayout(body);
    for (const QString &category : MedicineFormType::categories()) {
        const auto entries = MedicineFormType::getByCategory(category);
        if (entries.isEmpty())
            continue;
        list->addWidget(
            new QLabel(QStringLiteral("<b>%1</b>").arg(category.left(1).toUpper() + category.mid(1)), body));
        for (const auto &entry : entries) {
            auto *box = new QCheckBox(
                entry.nameEn + QStringLiteral(" (") + entry.code + QStringLiteral(")\n") + entry.nameBn, body);
            box->setObjectName(QStringLiteral("tab_picker_") + entry.code);
            box->setChecked(_working.contains(entry.code));
            const QString code = entry.code;
            connect(box, &QCheckBox::toggled, this, [this, code](bool on) {
                if (on)
                    _working.insert(code);
                else
                    _working.remove(code);
                redraw();
            });
            list->addWidget(box);
        }
    }
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    _save = buttons->button(QDialogButtonBox::Save);
    _save->setObjectName(QStringLiteral("tab_picker_save"));
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(420, 560);
    redraw();
}

FormulationTabPicker *FormulationTabPicker::openOver(QWidget *parent, const QStringList &current,
                                                     std::function<void(const QStringList &)> onSaved)
{
    auto *picker = new FormulationTabPicker(current, parent);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &QDialog::accepted, picker, [picker, onSaved] {
        if (onSaved)
            onSaved(picker->chosenCodes());
    });
    picker->open();
    return picker;
}

void FormulationTabPicker::setTicked(const QString &code, bool ticked)
{
    if (auto *box = findChild<QCheckBox *>(QStringLiteral("tab_picker_") + code))
        box->setChecked(ticked);
}

QStringList FormulationTabPicker::chosenCodes() const
{
    QStringList out;
    for (const MedicineFormType &type : MedicineFormType::all()) {
        if (_working.contains(type.code))
            out.append(type.code);
    }
    return out;
}

void FormulationTabPicker::redraw()
{
    // Unknown codes of a stored list still count until the next save drops them.
    const int n = int(_working.size());
    _line->setText(QStringLiteral("Pick up to %1 formulations to pin as tabs (%2/%1 selected).").arg(kMaxTabs).arg(n));
    _line->setStyleSheet(n > kMaxTabs ? QStringLiteral("color: #DC2626;") : QString());
    _save->setEnabled(n >= 1 && n <= kMaxTabs);
}

} // namespace orvanta
