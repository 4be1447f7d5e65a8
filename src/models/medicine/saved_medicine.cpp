#include "models/medicine/saved_medicine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <stdexcept>

#include "models/medicine/schedules/schedule_factory.h"
#include "utils/parse_failure_logger.h"

namespace orvanta {

using hoardex::HoardexValue;

namespace {

QList<std::shared_ptr<BaseSchedule>> decodeSchedules(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(error.errorString().toStdString());
    if (!doc.isArray())
        throw std::runtime_error("schedulesJson is not a list");
    QList<std::shared_ptr<BaseSchedule>> out;
    for (const QJsonValue &v : doc.array()) {
        if (!v.isObject())
            throw std::runtime_error("schedule element is not a map");
        out.append(ScheduleFactory::fromJson(v.toObject()));
    }
    return out;
}

} // namespace

std::shared_ptr<SavedMedicine> SavedMedicine::fromMedicine(const Medicine &m)
{
    auto s = std::make_shared<SavedMedicine>();
    s->id = m.id;
    s->type = m.type;
    s->name = m.name;
    s->genericName = m.genericName;
    s->composition = m.composition;
    s->dosage = m.dosage;
    s->duration = m.duration;
    s->advice = m.advice;
    s->route = m.route;
    s->specialInstructions = m.specialInstructions;
    s->quantity = m.quantity;
    s->frequency = m.frequency;
    s->interval = m.interval;
    s->tillNumber = m.tillNumber;
    s->tillUnit = m.tillUnit;
    for (const Medicine &c : m.combinedMedicines)
        s->combinedMedicines.append(fromMedicine(c));
    if (!m.schedules.isEmpty()) {
        QJsonArray list;
        for (const auto &schedule : m.schedules)
            list.append(schedule->toJson());
        s->schedulesJson = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
    }
    s->premedForId = m.premedForId;
    if (m.premedOffsetMinutes)
        s->premedOffsetMinutes = *m.premedOffsetMinutes;
    s->premedRelation = m.premedRelation;
    s->premedCustomText = m.premedCustomText;
    s->entryKind = m.entryKind;
    s->noteStyle = m.noteStyle;
    s->repeatCycleCount = m.repeatCycleCount;
    s->repeatCycleUntilValue = m.repeatCycleUntilValue;
    s->repeatCycleUntilUnit = m.repeatCycleUntilUnit;
    return s;
}

Medicine SavedMedicine::toMedicine() const
{
    Medicine m;
    if (!schedulesJson.isEmpty()) {
        try {
            m.schedules = decodeSchedules(schedulesJson);
        } catch (const std::exception &e) {
            ParseFailureLogger::log(e, QStringLiteral("schedulesJson"), schedulesJson,
                                    QStringLiteral("SavedMedicine"), id);
            m.schedules.clear();
        }
    }
    for (const auto &c : combinedMedicines)
        m.combinedMedicines.append(c->toMedicine());
    m.id = id;
    m.type = type;
    m.name = name;
    m.genericName = genericName;
    m.composition = composition;
    m.dosage = dosage;
    m.duration = duration;
    m.advice = advice;
    m.route = route;
    m.specialInstructions = specialInstructions;
    m.quantity = quantity;
    m.frequency = frequency;
    m.interval = interval;
    m.tillNumber = tillNumber;
    m.tillUnit = tillUnit;
    m.premedForId = premedForId;
    if (premedOffsetMinutes)
        m.premedOffsetMinutes = int(*premedOffsetMinutes);
    m.premedCustomText = premedCustomText;
    m.premedRelation = premedRelation.value_or(QStringLiteral("before"));
    m.entryKind = entryKind.value_or(QStringLiteral("medicine"));
    m.noteStyle = noteStyle.value_or(QStringLiteral("plain"));
    m.repeatCycleCount = int(repeatCycleCount.value_or(0));
    m.repeatCycleUntilValue = repeatCycleUntilValue.value_or(QString());
    m.repeatCycleUntilUnit = repeatCycleUntilUnit.value_or(QStringLiteral("মাস"));
    return m;
}

std::shared_ptr<SavedMedicine> SavedMedicineAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("SavedMedicine"));
    auto s = std::make_shared<SavedMedicine>();
    s->id = f.text(0);
    s->type = f.text(1);
    s->name = f.text(2);
    s->genericName = f.text(3);
    s->composition = f.text(4);
    s->dosage = f.text(5);
    s->duration = f.text(6);
    s->advice = f.text(7);
    s->route = f.text(8);
    s->specialInstructions = f.text(9);
    s->quantity = f.text(10);
    s->frequency = f.text(11);
    s->interval = f.text(12);
    s->tillNumber = f.text(13);
    s->tillUnit = f.text(14);
    s->combinedMedicines = f.recordList<SavedMedicine>(15);
    s->schedulesJson = f.text(16);
    s->premedForId = f.optText(17);
    s->premedOffsetMinutes = f.optInteger(18);
    s->premedRelation = f.optText(19);  // no default: a stored line without it has none
    s->premedCustomText = f.optText(20);
    s->entryKind = f.optText(21);
    s->noteStyle = f.optText(22);
    s->repeatCycleCount = f.optInteger(23);
    s->repeatCycleUntilValue = f.optText(24);
    s->repeatCycleUntilUnit = f.optText(25);
    return s;
}

void SavedMedicineAdapter::write(hoardex::BinaryWriter &writer, const SavedMedicine &s) const
{
    RecordFieldWriter w(writer, record_field_count::kSavedMedicine);
    w.field(0, HoardexValue(s.id));
    w.field(1, HoardexValue(s.type));
    w.field(2, HoardexValue(s.name));
    w.field(3, HoardexValue(s.genericName));
    w.field(4, HoardexValue(s.composition));
    w.field(5, HoardexValue(s.dosage));
    w.field(6, HoardexValue(s.duration));
    w.field(7, HoardexValue(s.advice));
    w.field(8, HoardexValue(s.route));
    w.field(9, HoardexValue(s.specialInstructions));
    w.field(10, HoardexValue(s.quantity));
    w.field(11, HoardexValue(s.frequency));
    w.field(12, HoardexValue(s.interval));
    w.field(13, HoardexValue(s.tillNumber));
    w.field(14, HoardexValue(s.tillUnit));
    w.recordList<SavedMedicine>(15, s.combinedMedicines);
    w.field(16, HoardexValue(s.schedulesJson));
    w.field(17, HoardexValue(s.premedForId));
    w.field(18, HoardexValue(s.premedOffsetMinutes));
    w.field(19, HoardexValue(s.premedRelation));
    w.field(20, HoardexValue(s.premedCustomText));
    w.field(21, HoardexValue(s.entryKind));
    w.field(22, HoardexValue(s.noteStyle));
    w.field(23, HoardexValue(s.repeatCycleCount));
    w.field(24, HoardexValue(s.repeatCycleUntilValue));
    w.field(25, HoardexValue(s.repeatCycleUntilUnit));
}

} // namespace orvanta
