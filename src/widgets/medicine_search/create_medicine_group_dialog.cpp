#include "widgets/medicine_search/create_medicine_group_dialog.h"

#include "services/medicine/medicine_group_service.h"
#include "services/medicine_search/medicine_group_draft.h"
#include "utils/error_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta {

CreateMedicineGroupDialog::CreateMedicineGroupDialog(MedicineGroupService &groups,
                                                     std::shared_ptr<MedicineGroup> group,
                                                     std::function<void(std::shared_ptr<MedicineGroup>)> onSaved,
                                                     QWidget *parent)
    : QDialog(parent), _groups(groups), _group(std::move(group)), _onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("create_medicine_group_dialog"));
    setWindowTitle(_group ? QStringLiteral("Edit Template") : QStringLiteral("Create New Template"));
    resize(700, 550);
    auto *column = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    _name = new QLineEdit(_group ? _group->name : QString(), this);
    _name->setPlaceholderText(QStringLiteral("Enter group name"));
    _score = new QLineEdit(_group ? QString::number(_group->score) : QString(), this);
    _score->setPlaceholderText(QStringLiteral("0"));
    _type = new QComboBox(this);
    _type->addItems({"Medicines", "Supplements", "Injections", "Other"});
    if (_group)
        _type->setCurrentText(_group->type);
    head->addWidget(_name, 3);
    head->addWidget(_score, 2);
    head->addWidget(_type, 2);
    column->addLayout(head);
    auto *caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("<b>Rx,</b>"), this));
    auto *add = new QPushButton(QStringLiteral("+"), this);
    add->setToolTip(QStringLiteral("Add Medicine"));
    caption->addStretch();
    caption->addWidget(add);
    column->addLayout(caption);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget(scroll);
    _rows = new QVBoxLayout(body);
    _rows->addStretch();
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    _error = new QLabel(this);
    _error->setObjectName(QStringLiteral("group_error"));
    _error->setStyleSheet(QStringLiteral("color: #DC2626;"));
    _error->hide();
    column->addWidget(_error);
    _saveButton = new QPushButton(QStringLiteral("Save"), this);
    column->addWidget(_saveButton);
    if (_group) {
        for (const auto &item : _group->medicines) {
            if (item)
                addRow(item->medicineName, item->dosage.value_or(QString()), item->duration.value_or(QString()));
        }
    }
    connect(add, &QPushButton::clicked, this, [this] { addRow(); });
    connect(_saveButton, &QPushButton::clicked, this, [this] { save(); });
}

void CreateMedicineGroupDialog::addRow(const QString &name, const QString &dosage, const QString &duration)
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("group_row"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const char *hints[3] = {"Medicine name", "Dosage", "Duration"};
    const QString texts[3] = {name, dosage, duration};
    for (int i = 0; i < 3; ++i) {
        auto *field = new QLineEdit(texts[i], row);
        field->setPlaceholderText(QLatin1String(hints[i]));
        layout->addWidget(field, i == 0 ? 3 : 1);
    }
    auto *remove = new QPushButton(QStringLiteral("✕"), row);
    connect(remove, &QPushButton::clicked, row, &QObject::deleteLater);
    layout->addWidget(remove);
    _rows->insertWidget(_rows->count() - 1, row);
}

QCoro::Task<bool> CreateMedicineGroupDialog::save()
{
    if (_saving)
        co_return false;
    const QString name = _name->text().trimmed();
    if (name.isEmpty()) {
        _error->setText(MedicineGroupDraft::kNameRequired);
        _error->show();
        co_return false;
    }
    MedicineGroupDraft::Items rows;
    for (int i = 0; i < _rows->count(); ++i) {
        QWidget *row = _rows->itemAt(i)->widget();
        if (!row)
            continue;
        const auto fields = row->findChildren<QLineEdit *>();
        if (fields.size() < 3)
            continue;
        const QString dosage = fields[1]->text().trimmed(), duration = fields[2]->text().trimmed();
        rows.append(std::make_shared<MedicineGroupItem>(
            fields[0]->text(), "", "", "", "", dosage.isEmpty() ? std::nullopt : std::optional<QString>(dosage),
            duration.isEmpty() ? std::nullopt : std::optional<QString>(duration)));
    }
    auto checked = MedicineGroupDraft::checkRows(rows);
    if (const auto *message = std::get_if<QString>(&checked)) {
        _error->setText(*message);
        _error->show();
        co_return false;
    }
    _saving = true;
    _saveButton->setEnabled(false);
    _saveButton->setText(QStringLiteral("Saving..."));
    QPointer<CreateMedicineGroupDialog> self(this);
    const auto items = std::get<MedicineGroupDraft::Items>(checked);
    const qint64 score = _score->text().trimmed().toLongLong();
    const QString type = _type->currentText();
    try {
        std::shared_ptr<MedicineGroup> stored;
        if (_group) {
            stored = _group->copyWith(items, name, score, type);
            co_await _groups.updateGroup(stored);
        } else {
            stored = co_await _groups.createGroup(items, name, score, type);
        }
        if (!self)
            co_return true;
        if (_onSaved)
            _onSaved(stored);
        accept();
        co_return true;
    } catch (const std::exception &e) {
        if (!self)
            co_return false;
        _error->setText(QStringLiteral("Error saving group: ") + errorText(e));
        _error->show();
    }
    _saving = false;
    _saveButton->setEnabled(true);
    _saveButton->setText(QStringLiteral("Save"));
    co_return false;
}

} // namespace orvanta
