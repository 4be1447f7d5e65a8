#include "widgets/medicine/protocol_edit_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvanta {

namespace {

enum Column { kLabelBn, kLabelEn, kHint, kDuration, kUnit, kColumns };

QString cellText(const QTableWidget *table, int row, int column)
{
    if (column == kUnit) {
        auto *combo = qobject_cast<QComboBox *>(table->cellWidget(row, column));
        return combo ? combo->currentText() : QStringLiteral("দিন");
    }
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text().trimmed() : QString();
}

} // namespace

ProtocolEditDialog::ProtocolEditDialog(std::optional<ProtocolTemplate> existing, bool english, qint64 nowMs,
                                       QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("protocolEditDialog"));
    setWindowTitle(existing ? (english ? QStringLiteral("Edit Protocol") : QStringLiteral("প্রোটোকল সম্পাদনা"))
                            : (english ? QStringLiteral("New Protocol") : QStringLiteral("নতুন প্রোটোকল")));
    _id = existing ? existing->id : QStringLiteral("custom_") + QString::number(nowMs);
    resize(620, 360);

    auto *column = new QVBoxLayout(this);
    auto *names = new QHBoxLayout;
    _nameBn = new QLineEdit(existing ? existing->nameBn : QString(), this);
    _nameBn->setPlaceholderText(QStringLiteral("নাম (বাংলা)"));
    _nameEn = new QLineEdit(existing ? existing->nameEn : QString(), this);
    _nameEn->setPlaceholderText(QStringLiteral("Name (English)"));
    names->addWidget(_nameBn);
    names->addWidget(_nameEn);
    column->addLayout(names);

    _phases = new QTableWidget(0, kColumns, this);
    _phases->setHorizontalHeaderLabels({QStringLiteral("লেবেল (বাংলা)"), QStringLiteral("Label (EN)"),
                                        QStringLiteral("Dose hint"), QStringLiteral("Duration"),
                                        QStringLiteral("Unit")});
    _phases->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(_phases, 1);
    if (existing) {
        for (const ProtocolPhase &p : existing->phases)
            addPhase(p.labelBn, p.labelEn, p.dosageHintEn, p.durationValueEn, p.durationUnit);
    }
    if (_phases->rowCount() == 0)
        addPhase();

    auto *add = new QPushButton(english ? QStringLiteral("+ Add Phase") : QStringLiteral("+ পর্যায় যোগ করুন"), this);
    connect(add, &QPushButton::clicked, this, [this] { addPhase(); });
    column->addWidget(add, 0, Qt::AlignLeft);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(english ? QStringLiteral("Cancel") : QStringLiteral("বাতিল"), QDialogButtonBox::RejectRole);
    buttons->addButton(english ? QStringLiteral("Save") : QStringLiteral("সংরক্ষণ"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

void ProtocolEditDialog::addPhase(const QString &labelBn, const QString &labelEn, const QString &hint,
                                  const QString &duration, const QString &unit)
{
    const int row = _phases->rowCount();
    _phases->insertRow(row);
    _phases->setItem(row, kLabelBn, new QTableWidgetItem(labelBn));
    _phases->setItem(row, kLabelEn, new QTableWidgetItem(labelEn));
    _phases->setItem(row, kHint, new QTableWidgetItem(hint));
    _phases->setItem(row, kDuration, new QTableWidgetItem(duration));
    auto *units = new QComboBox(_phases);
    units->addItems({QStringLiteral("দিন"), QStringLiteral("সপ্তাহ"), QStringLiteral("মাস"), QStringLiteral("বছর"),
                     QStringLiteral("চলবে")});
    units->setCurrentText(unit);
    _phases->setCellWidget(row, kUnit, units);
}

ProtocolTemplate ProtocolEditDialog::result() const
{
    ProtocolTemplate p;
    p.id = _id;
    p.nameBn = _nameBn->text().trimmed();
    p.nameEn = _nameEn->text().trimmed();
    for (int row = 0; row < _phases->rowCount(); ++row) {
        ProtocolPhase phase;
        phase.labelBn = cellText(_phases, row, kLabelBn);
        phase.labelEn = cellText(_phases, row, kLabelEn);
        phase.dosageHintBn = phase.dosageHintEn = cellText(_phases, row, kHint);
        phase.durationValue = phase.durationValueEn = cellText(_phases, row, kDuration);
        phase.durationUnit = phase.durationUnitEn = cellText(_phases, row, kUnit);
        phase.defaultScheduleValues = {1, 0, 0};
        p.phases.append(phase);
    }
    return p;
}

} // namespace orvanta
