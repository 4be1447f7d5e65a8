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

namespace {

enum class SavedMedicineField : quint8 {
    id = 0,
    type = 1,
    name = 2,
    genericName = 3,
    composition = 4,
    dosage = 5,
    duration = 6,
    advice = 7,
    route = 8,
    specialInstructions = 9,
    quantity = 10,
    frequency = 11,
    interval = 12,
    tillNumber = 13,
    tillUnit = 14,
    combinedMedicines = 15,
    schedulesJson = 16,
    premedForId = 17,
    premedOffsetMinutes = 18,
    premedRelation = 19,
    premedCustomText = 20,
    entryKind = 21,
    noteStyle = 22,
    repeatCycleCount = 23,
    repeatCycleUntilValue = 24,
    repeatCycleUntilUnit = 25,
};

} // namespace

std::shared_ptr<SavedMedicine> SavedMedicineAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("SavedMedicine"));
    auto s = std::make_shared<SavedMedicine>();
    s->id = f.text(SavedMedicineField::id);
    s->type = f.text(SavedMedicineField::type);
    s->name = f.text(SavedMedicineField::name);
    s->genericName = f.text(SavedMedicineField::genericName);
    s->composition = f.text(SavedMedicineField::composition);
    s->dosage = f.text(SavedMedicineField::dosage);
    s->duration = f.text(SavedMedicineField::duration);
    s->advice = f.text(SavedMedicineField::advice);
    s->route = f.text(SavedMedicineField::route);
    s->specialInstructions = f.text(SavedMedicineField::specialInstructions);
    s->quantity = f.text(SavedMedicineField::quantity);
    s->frequency = f.text(SavedMedicineField::frequency);
    s->interval = f.text(SavedMedicineField::interval);
    s->tillNumber = f.text(SavedMedicineField::tillNumber);
    s->tillUnit = f.text(SavedMedicineField::tillUnit);
    s->combinedMedicines = f.recordList<SavedMedicine>(SavedMedicineField::combinedMedicines);
    s->schedulesJson = f.text(SavedMedicineField::schedulesJson);
    s->premedForId = f.optText(SavedMedicineField::premedForId);
    s->premedOffsetMinutes = f.optInteger(SavedMedicineField::premedOffsetMinutes);
    s->premedRelation = f.optText(SavedMedicineField::premedRelation); // no default: a stored line without it has none
    s->premedCustomText = f.optText(SavedMedicineField::premedCustomText);
    s->entryKind = f.optText(SavedMedicineField::entryKind);
    s->noteStyle = f.optText(SavedMedicineField::noteStyle);
    s->repeatCycleCount = f.optInteger(SavedMedicineField::repeatCycleCount);
    s->repeatCycleUntilValue = f.optText(SavedMedicineField::repeatCycleUntilValue);
    s->repeatCycleUntilUnit = f.optText(SavedMedicineField::repeatCycleUntilUnit);
    return s;
}

void SavedMedicineAdapter::write(hoardex::BinaryWriter &writer, const SavedMedicine &s) const
{
    RecordFieldWriter w(writer, record_field_count::kSavedMedicine);
    w.field(SavedMedicineField::id, HoardexValue(s.id));
    w.field(SavedMedicineField::type, HoardexValue(s.type));
    w.field(SavedMedicineField::name, HoardexValue(s.name));
    w.field(SavedMedicineField::genericName, HoardexValue(s.genericName));
    w.field(SavedMedicineField::composition, HoardexValue(s.composition));
    w.field(SavedMedicineField::dosage, HoardexValue(s.dosage));
    w.field(SavedMedicineField::duration, HoardexValue(s.duration));
    w.field(SavedMedicineField::advice, HoardexValue(s.advice));
    w.field(SavedMedicineField::route, HoardexValue(s.route));
    w.field(SavedMedicineField::specialInstructions, HoardexValue(s.specialInstructions));
    w.field(SavedMedicineField::quantity, HoardexValue(s.quantity));
    w.field(SavedMedicineField::frequency, HoardexValue(s.frequency));
    w.field(SavedMedicineField::interval, HoardexValue(s.interval));
    w.field(SavedMedicineField::tillNumber, HoardexValue(s.tillNumber));
    w.field(SavedMedicineField::tillUnit, HoardexValue(s.tillUnit));
    w.recordList<SavedMedicine>(SavedMedicineField::combinedMedicines, s.combinedMedicines);
    w.field(SavedMedicineField::schedulesJson, HoardexValue(s.schedulesJson));
    w.field(SavedMedicineField::premedForId, HoardexValue(s.premedForId));
    w.field(SavedMedicineField::premedOffsetMinutes, HoardexValue(s.premedOffsetMinutes));
    w.field(SavedMedicineField::premedRelation, HoardexValue(s.premedRelation));
    w.field(SavedMedicineField::premedCustomText, HoardexValue(s.premedCustomText));
    w.field(SavedMedicineField::entryKind, HoardexValue(s.entryKind));
    w.field(SavedMedicineField::noteStyle, HoardexValue(s.noteStyle));
    w.field(SavedMedicineField::repeatCycleCount, HoardexValue(s.repeatCycleCount));
    w.field(SavedMedicineField::repeatCycleUntilValue, HoardexValue(s.repeatCycleUntilValue));
    w.field(SavedMedicineField::repeatCycleUntilUnit, HoardexValue(s.repeatCycleUntilUnit));
}

} // namespace orvanta
