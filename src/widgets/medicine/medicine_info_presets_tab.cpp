#include "widgets/medicine/medicine_info_presets_tab.h"

#include "models/medicine/schedules/schedule_factory.h"
#include "services/medicine/medicine_dose_lookup.h"
#include "services/medicine/medicine_line_rows.h"
#include "widgets/medicine/medicine_info_style.h"

#include <QDebug>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace orvanta {

namespace {

class ProtocolRow : public QFrame
{
public:
    ProtocolRow(std::function<void()> onPress, QWidget *parent) : QFrame(parent), _onPress(std::move(onPress))
    {
        setObjectName(QStringLiteral("protocolRow"));
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(medicine_info_style::rowFrame(false));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _onPress)
            _onPress();
    }

private:
    std::function<void()> _onPress;
};

} // namespace

MedicineInfoPresetsTab::MedicineInfoPresetsTab(Options options, QDialog *dialog, QWidget *parent)
    : QWidget(parent), _options(std::move(options)), _dialog(dialog)
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    auto *title = new QLabel(_options.useEnglish ? QStringLiteral("⚡ Presets & Protocols")
                                                 : QStringLiteral("⚡ প্রিসেট ও প্রোটোকল"),
                             this);
    title->setStyleSheet(QStringLiteral("font-weight:700;font-size:15px;"));
    root->addWidget(title);
    root->addWidget(medicine_info_style::sectionLabel(
        _options.useEnglish ? QStringLiteral("PROTOCOL TEMPLATES") : QStringLiteral("প্রোটোকল টেমপ্লেট"), this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *host = new QWidget(scroll);
    _list = new QVBoxLayout(host);
    _list->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(host);
    root->addWidget(scroll, 1);
    rebuild();
}

void MedicineInfoPresetsTab::rebuild()
{
    while (QLayoutItem *item = _list->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const QList<ProtocolTemplate> builtIns = _options.protocols.value_or(DosingProtocols::builtIns());
    const QList<ProtocolTemplate> all = builtIns + _options.customProtocols;
    if (all.isEmpty()) {
        auto *empty = new QLabel(_options.useEnglish ? QStringLiteral("No protocols available")
                                                     : QStringLiteral("কোনো প্রোটোকল নেই"),
                                 _list->parentWidget());
        empty->setObjectName(QStringLiteral("protocolsEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        _list->addWidget(empty);
    }
    for (int i = 0; i < all.size(); ++i) {
        const ProtocolTemplate t = all.at(i);
        // Position, not id, decides what is custom.
        const bool custom = i >= builtIns.size();
        auto *row = new ProtocolRow([this, t] { choose(t); }, _list->parentWidget());
        row->setProperty("protocolId", t.id);
        auto *line = new QHBoxLayout(row);
        auto *badge = new QLabel(QStringLiteral("℞"), row);
        badge->setStyleSheet(QStringLiteral("font-weight:700;color:#E8572A;"));
        line->addWidget(badge);
        auto *texts = new QVBoxLayout;
        auto *nameRow = new QHBoxLayout;
        auto *name = new QLabel(_options.useEnglish ? t.nameEn : t.nameBn, row);
        name->setStyleSheet(QStringLiteral("font-weight:700;"));
        nameRow->addWidget(name);
        if (custom) {
            auto *stamp = medicine_info_style::stamp(QStringLiteral("CUSTOM"), row);
            stamp->setObjectName(QStringLiteral("protocolCustomStamp"));
            nameRow->addWidget(stamp);
        }
        nameRow->addStretch();
        texts->addLayout(nameRow);
        auto *phases = new QLabel(QString::number(t.phases.size()) + QLatin1Char(' ')
                                      + (_options.useEnglish ? QStringLiteral("phase(s)") : QStringLiteral("পর্যায়")),
                                  row);
        phases->setStyleSheet(QStringLiteral("color:#64748B;font-size:12px;"));
        texts->addWidget(phases);
        line->addLayout(texts, 1);
        if (_options.onEditProtocol) {
            auto *edit = medicine_info_style::iconButton(QStringLiteral("edit"), QStringLiteral("Edit"),
                                                         QColor(0xFF475569), row);
            edit->setObjectName(QStringLiteral("protocolEdit"));
            connect(edit, &QPushButton::clicked, this, [this, t, custom] {
                if (_dialog)
                    _dialog->close();
                _options.onEditProtocol(t, custom);
            });
            line->addWidget(edit);
        }
        if (custom && _options.onDeleteProtocol) {
            auto *del = medicine_info_style::iconButton(QStringLiteral("delete"), QStringLiteral("Delete"),
                                                        QColor(0xFFDC2626), row);
            del->setObjectName(QStringLiteral("protocolDelete"));
            connect(del, &QPushButton::clicked, this, [this, t] {
                _options.customProtocols.removeIf([&t](const ProtocolTemplate &p) { return p.id == t.id; });
                rebuild();
                _options.onDeleteProtocol(t);
            });
            line->addWidget(del);
        }
        line->addWidget(new QLabel(QStringLiteral("›"), row));
        _list->addWidget(row);
    }
    if (_genericDefault && !_genericDefault->defaultDose.diseaseVariants.isEmpty()) {
        _list->addWidget(medicine_info_style::sectionLabel(
            _options.useEnglish ? QStringLiteral("DISEASE-SPECIFIC VARIANTS") : QStringLiteral("রোগভিত্তিক ভেরিয়েন্ট"),
            _list->parentWidget()));
        for (const DoseVariant &v : _genericDefault->defaultDose.diseaseVariants) {
            auto *row = new ProtocolRow([this, v] { chooseVariant(v); }, _list->parentWidget());
            row->setObjectName(QStringLiteral("presetVariant"));
            auto *col = new QVBoxLayout(row);
            // No fallback between the languages here.
            col->addWidget(new QLabel(_options.useEnglish ? v.label : v.labelBn, row));
            if (!v.advice.isEmpty())
                col->addWidget(new QLabel(v.advice, row));
            _list->addWidget(row);
        }
    }
    _list->addStretch();
}

void MedicineInfoPresetsTab::setGenericDefault(const std::optional<ResolvedDefault> &resolved)
{
    _genericDefault = resolved;
    rebuild();
}

void MedicineInfoPresetsTab::chooseVariant(const DoseVariant &variant)
{
    if (!_genericDefault || !_options.onDoseSelected)
        return;
    const DoseDefault &d = _genericDefault->defaultDose;
    DoseMemory dose;
    dose.medicineId = MedicineDoseLookup::medicineId(_options.medicine.type, _options.medicine.name);
    dose.medicineName = _options.medicine.name;
    dose.dosage = DoseMemory::formatScheduleDataForDisplay({variant.schedule}, d.form);
    dose.advice = variant.advice.isEmpty() ? d.advice : variant.advice;
    dose.savedAt = _options.clock();
    dose.formType = d.form;
    dose.scheduleData = {variant.schedule};
    _options.onDoseSelected(dose);
}

QList<QJsonObject> MedicineInfoPresetsTab::scheduleDataFromProtocol(const ProtocolTemplate &protocol,
                                                                    const QString &form, bool useEnglish)
{
    QList<QJsonObject> out;
    for (const ScheduleRowData &row : DosingProtocols::apply(protocol, useEnglish, form))
        if (const auto s = ScheduleFactory::fromRowData(row.toMap(), MedicineLineRows::scheduleFormCode(form)))
            out.append(s->toJson());
    return out;
}

void MedicineInfoPresetsTab::choose(const ProtocolTemplate &protocol)
{
    if (_options.onApplyProtocol) {
        if (_dialog)
            _dialog->close();
        _options.onApplyProtocol(protocol);
        return;
    }
    if (!_options.onDoseSelected)
        return;
    DoseMemory dose;
    dose.medicineId = _options.medicine.id;
    dose.medicineName = _options.medicine.name;
    dose.savedAt = _options.clock();
    dose.formType = _options.medicine.type;
    try {
        dose.scheduleData = scheduleDataFromProtocol(protocol, _options.medicine.type, _options.useEnglish);
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineInfoDialog.choose: the protocol could not be built:" << e.what();
        return;
    }
    _options.onDoseSelected(dose);
}

} // namespace orvanta
