#include "models/prescription/prescription_template.h"

#include <cmath>

#include <QJsonArray>
#include <QJsonValue>

#include "models/json_error.h"
#include "models/json_reading.h"

namespace orvanta {

using hoardex::HoardexValue;
using Kind = hoardex::HoardexValue::Kind;

namespace {

constexpr const char *kRecord = "PrescriptionTemplate";

[[noreturn]] void wrongKind(const char *key, const char *expected)
{
    json::throwWrongKind(kRecord, key, expected);
}

bool isWholeNumber(const QJsonValue &v)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    return std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15;
}

// Decimal with optional sign and blanks around it; "0x" reads hexadecimal.
std::optional<qint64> parseInteger(const QString &raw)
{
    QString s = raw.trimmed();
    bool negative = false;
    if (s.startsWith(u'+') || s.startsWith(u'-')) {
        negative = s.startsWith(u'-');
        s.remove(0, 1);
    }
    if (s.isEmpty() || s.startsWith(u'+') || s.startsWith(u'-'))
        return std::nullopt;
    bool ok = false;
    qint64 n = 0;
    if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = s.mid(2).toLongLong(&ok, 16);
    else
        n = s.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return negative ? -n : n;
}

QJsonValue valueAt(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key));
}

QList<QJsonObject> mapList(const QJsonObject &o, const char *key)
{
    const QJsonValue v = valueAt(o, key);
    if (!v.isArray())
        wrongKind(key, "list");
    QList<QJsonObject> out;
    for (const QJsonValue &item : v.toArray()) {
        if (!item.isObject())
            wrongKind(key, "list of maps");
        out.append(item.toObject());
    }
    return out;
}

std::optional<QList<QJsonObject>> optMapList(const QJsonObject &o, const char *key)
{
    if (json::isMissing(o, key))
        return std::nullopt;
    return mapList(o, key);
}

QDateTime parseDateTime(const QJsonValue &v, const char *key)
{
    if (!v.isString())
        wrongKind(key, "ISO-8601 date-time text");
    const QDateTime dt = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!dt.isValid())
        wrongKind(key, "ISO-8601 date-time text");
    return dt;
}

QJsonArray toArray(const QList<QJsonObject> &maps)
{
    QJsonArray out;
    for (const QJsonObject &m : maps)
        out.append(m);
    return out;
}

QJsonValue toJsonValue(const std::optional<QList<QJsonObject>> &maps)
{
    return maps ? QJsonValue(toArray(*maps)) : QJsonValue();
}

// --- record-store values of the JSON-shaped fields -------------------------------------------

HoardexValue fromJsonValue(const QJsonValue &v);

HoardexValue fromJsonObject(const QJsonObject &o)
{
    hoardex::ValueMap map;
    for (auto it = o.begin(); it != o.end(); ++it)
        map.insert(HoardexValue(it.key()), fromJsonValue(it.value()));
    return HoardexValue(std::move(map));
}

HoardexValue fromJsonValue(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return HoardexValue(v.toBool());
    case QJsonValue::Double:
        return isWholeNumber(v) ? HoardexValue(qint64(v.toDouble())) : HoardexValue(v.toDouble());
    case QJsonValue::String:
        return HoardexValue(v.toString());
    case QJsonValue::Array: {
        hoardex::ValueList list;
        for (const QJsonValue &item : v.toArray())
            list.items.push_back(fromJsonValue(item));
        return HoardexValue(std::move(list));
    }
    case QJsonValue::Object:
        return fromJsonObject(v.toObject());
    default:
        return HoardexValue();
    }
}

HoardexValue fromMapList(const QList<QJsonObject> &maps)
{
    hoardex::ValueList list;
    for (const QJsonObject &m : maps)
        list.items.push_back(fromJsonObject(m));
    return HoardexValue(std::move(list));
}

HoardexValue fromMapList(const std::optional<QList<QJsonObject>> &maps)
{
    return maps ? fromMapList(*maps) : HoardexValue();
}

[[noreturn]] void badStored(FieldIndex index, const char *expected)
{
    throw hoardex::HoardexTypeError(
        QStringLiteral("PrescriptionTemplate: field %1 must be %2").arg(index.value()).arg(QLatin1String(expected)));
}

QJsonValue toJsonValue(const HoardexValue &v, FieldIndex index);

QJsonObject toJsonObject(const HoardexValue &v, FieldIndex index)
{
    if (v.kind() != Kind::Map)
        badStored(index, "a map");
    QJsonObject out;
    for (const auto &[key, value] : v.toMap().entries) {
        if (key.kind() != Kind::String)
            badStored(index, "a map with text keys");
        out.insert(key.toString(), toJsonValue(value, index));
    }
    return out;
}

QJsonValue toJsonValue(const HoardexValue &v, FieldIndex index)
{
    switch (v.kind()) {
    case Kind::Null:
        return QJsonValue();
    case Kind::Int:
        return QJsonValue(v.toInt());
    case Kind::Double:
        return QJsonValue(v.toDouble());
    case Kind::Bool:
        return QJsonValue(v.toBool());
    case Kind::String:
        return QJsonValue(v.toString());
    case Kind::StringList:
        return QJsonArray::fromStringList(v.toStringList());
    case Kind::IntList: {
        QJsonArray out;
        for (qint64 n : v.toIntList())
            out.append(n);
        return out;
    }
    case Kind::DoubleList: {
        QJsonArray out;
        for (double d : v.toDoubleList())
            out.append(d);
        return out;
    }
    case Kind::BoolList: {
        QJsonArray out;
        for (bool b : v.toBoolList())
            out.append(b);
        return out;
    }
    case Kind::List: {
        QJsonArray out;
        for (const HoardexValue &item : v.toList().items)
            out.append(toJsonValue(item, index));
        return out;
    }
    case Kind::Map:
        return toJsonObject(v, index);
    case Kind::DateTime:
    case Kind::DateTimeWithoutTZ:
        return QJsonValue(v.toDateTime().toString(Qt::ISODateWithMs));
    default:
        badStored(index, "a JSON-like value");
    }
}

QList<QJsonObject> storedMapList(const RecordFields &f, FieldIndex index)
{
    const HoardexValue &v = f.value(index);
    if (v.kind() != Kind::List)
        badStored(index, "a list of maps");
    QList<QJsonObject> out;
    for (const HoardexValue &item : v.toList().items)
        out.append(toJsonObject(item, index));
    return out;
}

std::optional<QList<QJsonObject>> optStoredMapList(const RecordFields &f, FieldIndex index)
{
    if (!f.has(index))
        return std::nullopt;
    return storedMapList(f, index);
}

} // namespace

std::shared_ptr<PrescriptionTemplate> PrescriptionTemplate::fromPrescriptionData(const PrescriptionData &d)
{
    auto t = std::make_shared<PrescriptionTemplate>();
    t->id = d.id;
    t->name = d.name;
    t->chiefComplaint = d.chiefComplaint;
    t->examination = d.examination;
    t->history = d.history;
    t->diagnosis = d.diagnosis;
    t->investigation = d.investigation;
    t->plan = d.plan;
    t->treatmentPlan = d.treatmentPlan;
    for (const Medicine &m : d.medicines)
        t->medicines.append(m.toJson());
    t->adviceList = d.adviceList;
    t->referralText = d.referralText;
    t->followUpInDays = d.followUpInDays;
    t->followUpItems = d.followUpItems;
    t->chiefComplaintData = d.chiefComplaintData;
    t->examinationData = d.examinationData;
    t->historyData = d.historyData;
    t->diagnosisData = d.diagnosisData;
    t->investigationData = d.investigationData;
    t->riskFactor = d.riskFactor;
    t->riskFactorData = d.riskFactorData;
    t->operationNotes = d.operationNotes;
    t->operationNotesData = d.operationNotesData;
    t->createdAt = QDateTime::currentDateTime();
    t->isSynced = false;
    t->usageCount = 0;
    return t;
}

std::shared_ptr<PrescriptionTemplate> PrescriptionTemplate::fromJson(const QJsonObject &json)
{
    auto t = std::make_shared<PrescriptionTemplate>();
    if (!json::isMissing(json, "id")) {
        t->id = json::textForm(valueAt(json, "id"));
        t->serverId = t->id;
    }
    t->name = json::text(json, "name", QString(), kRecord);
    t->description = json::optText(json, "description", kRecord);
    t->chiefComplaint = json::optText(json, "chief_complaint", kRecord);
    t->examination = json::optText(json, "examination", kRecord);
    t->history = json::optText(json, "history", kRecord);
    t->diagnosis = json::optText(json, "diagnosis", kRecord);
    t->investigation = json::optText(json, "investigation", kRecord);
    t->plan = json::optText(json, "plan", kRecord);
    t->treatmentPlan = json::optText(json, "treatment_plan", kRecord);
    t->referralText = json::optText(json, "referral_text", kRecord);
    t->category = json::optText(json, "category", kRecord);
    t->riskFactor = json::optText(json, "risk_factor", kRecord);
    t->operationNotes = json::optText(json, "operation_notes", kRecord);

    t->medicines = optMapList(json, "medicines").value_or(MapList());

    if (!json::isMissing(json, "advice_list")) {
        const QJsonValue v = valueAt(json, "advice_list");
        if (!v.isArray())
            wrongKind("advice_list", "list");
        for (const QJsonValue &item : v.toArray())
            if (item.isString())
                t->adviceList.append(item.toString());
    }

    const QJsonValue days = valueAt(json, "follow_up_days");
    if (isWholeNumber(days))
        t->followUpInDays = qint64(days.toDouble());
    else
        t->followUpInDays = parseInteger(json::textForm(days));

    if (!json::isMissing(json, "follow_up_items")) {
        const QJsonValue v = valueAt(json, "follow_up_items");
        if (!v.isArray())
            wrongKind("follow_up_items", "list");
        QStringList items;
        for (const QJsonValue &item : v.toArray())
            items.append(json::textForm(item));
        t->followUpItems = items;
    }

    if (!json::isMissing(json, "usage_count")) {
        const QJsonValue v = valueAt(json, "usage_count");
        if (!isWholeNumber(v))
            wrongKind("usage_count", "integer");
        t->usageCount = qint64(v.toDouble());
    }

    t->createdAt = json::isMissing(json, "created_at") ? QDateTime::currentDateTime()
                                                       : parseDateTime(valueAt(json, "created_at"), "created_at");
    if (!json::isMissing(json, "updated_at"))
        t->updatedAt = parseDateTime(valueAt(json, "updated_at"), "updated_at");

    t->chiefComplaintData = optMapList(json, "chief_complaint_data");
    t->historyData = optMapList(json, "history_data");
    const QJsonValue exam = valueAt(json, "examination_data");
    if (exam.isObject())
        t->examinationData = exam.toObject();

    if (!json::isMissing(json, "diagnosis_data")) {
        const QJsonValue v = valueAt(json, "diagnosis_data");
        if (!v.isArray())
            wrongKind("diagnosis_data", "list");
        QList<TextMap> entries;
        for (const QJsonValue &item : v.toArray()) {
            if (!item.isObject())
                continue;
            TextMap entry;
            const QJsonObject o = item.toObject();
            for (auto it = o.begin(); it != o.end(); ++it)
                entry.insert(it.key(), it.value().isNull() ? QString() : json::textForm(it.value()));
            entries.append(entry);
        }
        t->diagnosisData = entries;
    }

    t->investigationData = optMapList(json, "investigation_data");
    t->riskFactorData = optMapList(json, "risk_factor_data");
    t->operationNotesData = optMapList(json, "operation_notes_data");
    t->isSynced = true;
    return t;
}

QJsonObject PrescriptionTemplate::toJson() const
{
    QJsonObject o;
    if (serverId)
        o.insert("id", *serverId);
    o.insert("name", name);
    o.insert("description", json::toJson(description));
    o.insert("chief_complaint", json::toJson(chiefComplaint));
    o.insert("examination", json::toJson(examination));
    o.insert("history", json::toJson(history));
    o.insert("diagnosis", json::toJson(diagnosis));
    o.insert("investigation", json::toJson(investigation));
    o.insert("plan", json::toJson(plan));
    o.insert("treatment_plan", json::toJson(treatmentPlan));
    o.insert("medicines", toArray(medicines));
    o.insert("advice_list", json::toJson(adviceList));
    o.insert("referral_text", json::toJson(referralText));
    o.insert("follow_up_days", followUpInDays ? QJsonValue(*followUpInDays) : QJsonValue());
    o.insert("follow_up_items", json::toJson(followUpItems));
    o.insert("category", json::toJson(category));
    o.insert("usage_count", usageCount);
    o.insert("created_at", createdAt.toString(Qt::ISODateWithMs));
    o.insert("updated_at", updatedAt ? QJsonValue(updatedAt->toString(Qt::ISODateWithMs)) : QJsonValue());
    o.insert("chief_complaint_data", toJsonValue(chiefComplaintData));
    o.insert("examination_data", examinationData ? QJsonValue(*examinationData) : QJsonValue());
    o.insert("history_data", toJsonValue(historyData));
    if (diagnosisData) {
        QJsonArray list;
        for (const TextMap &entry : *diagnosisData)
            list.append(json::toJson(entry));
        o.insert("diagnosis_data", list);
    } else {
        o.insert("diagnosis_data", QJsonValue());
    }
    o.insert("investigation_data", toJsonValue(investigationData));
    o.insert("risk_factor", json::toJson(riskFactor));
    o.insert("risk_factor_data", toJsonValue(riskFactorData));
    o.insert("operation_notes", json::toJson(operationNotes));
    o.insert("operation_notes_data", toJsonValue(operationNotesData));
    return o;
}

void PrescriptionTemplate::incrementUsage()
{
    ++usageCount;
    updatedAt = QDateTime::currentDateTime();
}

QList<Medicine> PrescriptionTemplate::getMedicines() const
{
    QList<Medicine> out;
    for (const QJsonObject &m : medicines)
        out.append(Medicine::fromJson(m));
    return out;
}

namespace {

enum class PrescriptionTemplateField : quint8 {
    id = 0,
    name = 1,
    description = 2,
    chiefComplaint = 3,
    examination = 4,
    history = 5,
    diagnosis = 6,
    investigation = 7,
    medicines = 8,
    adviceList = 9,
    referralText = 10,
    followUpInDays = 11,
    createdAt = 12,
    updatedAt = 13,
    isSynced = 14,
    category = 15,
    usageCount = 16,
    chiefComplaintData = 17,
    examinationData = 18,
    historyData = 19,
    diagnosisData = 20,
    investigationData = 21,
    plan = 22,
    treatmentPlan = 23,
    riskFactor = 24,
    riskFactorData = 25,
    operationNotes = 26,
    operationNotesData = 27,
    followUpItems = 28,
    serverId = 29,
};

} // namespace

std::shared_ptr<PrescriptionTemplate> PrescriptionTemplateAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("PrescriptionTemplate"));
    auto t = std::make_shared<PrescriptionTemplate>();
    t->id = f.text(PrescriptionTemplateField::id);
    t->name = f.text(PrescriptionTemplateField::name);
    t->description = f.optText(PrescriptionTemplateField::description);
    t->chiefComplaint = f.optText(PrescriptionTemplateField::chiefComplaint);
    t->examination = f.optText(PrescriptionTemplateField::examination);
    t->history = f.optText(PrescriptionTemplateField::history);
    t->diagnosis = f.optText(PrescriptionTemplateField::diagnosis);
    t->investigation = f.optText(PrescriptionTemplateField::investigation);
    t->medicines = storedMapList(f, PrescriptionTemplateField::medicines);
    t->adviceList = f.textList(PrescriptionTemplateField::adviceList);
    t->referralText = f.optText(PrescriptionTemplateField::referralText);
    t->followUpInDays = f.optInteger(PrescriptionTemplateField::followUpInDays);
    t->createdAt = f.dateTime(PrescriptionTemplateField::createdAt);
    t->updatedAt = f.optDateTime(PrescriptionTemplateField::updatedAt);
    t->isSynced = f.boolean(PrescriptionTemplateField::isSynced);
    t->category = f.optText(PrescriptionTemplateField::category);
    t->usageCount = f.integer(PrescriptionTemplateField::usageCount);
    t->chiefComplaintData = optStoredMapList(f, PrescriptionTemplateField::chiefComplaintData);
    if (f.has(PrescriptionTemplateField::examinationData))
        t->examinationData = toJsonObject(f.value(PrescriptionTemplateField::examinationData),
                                          PrescriptionTemplateField::examinationData);
    t->historyData = optStoredMapList(f, PrescriptionTemplateField::historyData);
    if (f.has(PrescriptionTemplateField::diagnosisData)) {
        QList<PrescriptionTemplate::TextMap> entries;
        for (const QJsonObject &o : storedMapList(f, PrescriptionTemplateField::diagnosisData)) {
            PrescriptionTemplate::TextMap entry;
            for (auto it = o.begin(); it != o.end(); ++it) {
                if (!it.value().isString())
                    badStored(PrescriptionTemplateField::diagnosisData, "a list of text-to-text maps");
                entry.insert(it.key(), it.value().toString());
            }
            entries.append(entry);
        }
        t->diagnosisData = entries;
    }
    t->investigationData = optStoredMapList(f, PrescriptionTemplateField::investigationData);
    t->plan = f.optText(PrescriptionTemplateField::plan);
    t->treatmentPlan = f.optText(PrescriptionTemplateField::treatmentPlan);
    t->riskFactor = f.optText(PrescriptionTemplateField::riskFactor);
    t->riskFactorData = optStoredMapList(f, PrescriptionTemplateField::riskFactorData);
    t->operationNotes = f.optText(PrescriptionTemplateField::operationNotes);
    t->operationNotesData = optStoredMapList(f, PrescriptionTemplateField::operationNotesData);
    t->followUpItems = f.optTextList(PrescriptionTemplateField::followUpItems);
    t->serverId = f.optText(PrescriptionTemplateField::serverId);
    return t;
}

void PrescriptionTemplateAdapter::write(hoardex::BinaryWriter &writer, const PrescriptionTemplate &t) const
{
    RecordFieldWriter w(writer, record_field_count::kPrescriptionTemplate);
    w.field(PrescriptionTemplateField::id, HoardexValue(t.id));
    w.field(PrescriptionTemplateField::name, HoardexValue(t.name));
    w.field(PrescriptionTemplateField::description, HoardexValue(t.description));
    w.field(PrescriptionTemplateField::chiefComplaint, HoardexValue(t.chiefComplaint));
    w.field(PrescriptionTemplateField::examination, HoardexValue(t.examination));
    w.field(PrescriptionTemplateField::history, HoardexValue(t.history));
    w.field(PrescriptionTemplateField::diagnosis, HoardexValue(t.diagnosis));
    w.field(PrescriptionTemplateField::investigation, HoardexValue(t.investigation));
    w.field(PrescriptionTemplateField::plan, HoardexValue(t.plan));
    w.field(PrescriptionTemplateField::treatmentPlan, HoardexValue(t.treatmentPlan));
    w.field(PrescriptionTemplateField::medicines, fromMapList(t.medicines));
    w.textList(PrescriptionTemplateField::adviceList, t.adviceList);
    w.field(PrescriptionTemplateField::referralText, HoardexValue(t.referralText));
    w.field(PrescriptionTemplateField::followUpInDays, HoardexValue(t.followUpInDays));
    w.field(PrescriptionTemplateField::createdAt, HoardexValue(t.createdAt));
    w.field(PrescriptionTemplateField::updatedAt, HoardexValue(t.updatedAt));
    w.field(PrescriptionTemplateField::isSynced, HoardexValue(t.isSynced));
    w.field(PrescriptionTemplateField::category, HoardexValue(t.category));
    w.field(PrescriptionTemplateField::usageCount, HoardexValue(t.usageCount));
    w.field(PrescriptionTemplateField::chiefComplaintData, fromMapList(t.chiefComplaintData));
    w.field(PrescriptionTemplateField::examinationData,
            t.examinationData ? fromJsonObject(*t.examinationData) : HoardexValue());
    w.field(PrescriptionTemplateField::historyData, fromMapList(t.historyData));
    if (t.diagnosisData) {
        hoardex::ValueList list;
        for (const PrescriptionTemplate::TextMap &entry : *t.diagnosisData) {
            hoardex::ValueMap map;
            for (auto it = entry.begin(); it != entry.end(); ++it)
                map.insert(HoardexValue(it.key()), HoardexValue(it.value()));
            list.items.push_back(HoardexValue(std::move(map)));
        }
        w.field(PrescriptionTemplateField::diagnosisData, HoardexValue(std::move(list)));
    } else {
        w.field(PrescriptionTemplateField::diagnosisData, HoardexValue());
    }
    w.field(PrescriptionTemplateField::investigationData, fromMapList(t.investigationData));
    w.field(PrescriptionTemplateField::riskFactor, HoardexValue(t.riskFactor));
    w.field(PrescriptionTemplateField::riskFactorData, fromMapList(t.riskFactorData));
    w.field(PrescriptionTemplateField::operationNotes, HoardexValue(t.operationNotes));
    w.field(PrescriptionTemplateField::operationNotesData, fromMapList(t.operationNotesData));
    w.textList(PrescriptionTemplateField::followUpItems, t.followUpItems);
    w.field(PrescriptionTemplateField::serverId, HoardexValue(t.serverId));
}

} // namespace orvanta
