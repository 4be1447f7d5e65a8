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

[[noreturn]] void badStored(int index, const char *expected)
{
    throw hoardex::HoardexTypeError(
        QStringLiteral("PrescriptionTemplate: field %1 must be %2").arg(index).arg(QLatin1String(expected)));
}

QJsonValue toJsonValue(const HoardexValue &v, int index);

QJsonObject toJsonObject(const HoardexValue &v, int index)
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

QJsonValue toJsonValue(const HoardexValue &v, int index)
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

QList<QJsonObject> storedMapList(const RecordFields &f, int index)
{
    const HoardexValue &v = f.value(index);
    if (v.kind() != Kind::List)
        badStored(index, "a list of maps");
    QList<QJsonObject> out;
    for (const HoardexValue &item : v.toList().items)
        out.append(toJsonObject(item, index));
    return out;
}

std::optional<QList<QJsonObject>> optStoredMapList(const RecordFields &f, int index)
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

std::shared_ptr<PrescriptionTemplate> PrescriptionTemplateAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("PrescriptionTemplate"));
    auto t = std::make_shared<PrescriptionTemplate>();
    t->id = f.text(0);
    t->name = f.text(1);
    t->description = f.optText(2);
    t->chiefComplaint = f.optText(3);
    t->examination = f.optText(4);
    t->history = f.optText(5);
    t->diagnosis = f.optText(6);
    t->investigation = f.optText(7);
    t->medicines = storedMapList(f, 8);
    t->adviceList = f.textList(9);
    t->referralText = f.optText(10);
    t->followUpInDays = f.optInteger(11);
    t->createdAt = f.dateTime(12);
    t->updatedAt = f.optDateTime(13);
    t->isSynced = f.boolean(14);
    t->category = f.optText(15);
    t->usageCount = f.integer(16);
    t->chiefComplaintData = optStoredMapList(f, 17);
    if (f.has(18))
        t->examinationData = toJsonObject(f.value(18), 18);
    t->historyData = optStoredMapList(f, 19);
    if (f.has(20)) {
        QList<PrescriptionTemplate::TextMap> entries;
        for (const QJsonObject &o : storedMapList(f, 20)) {
            PrescriptionTemplate::TextMap entry;
            for (auto it = o.begin(); it != o.end(); ++it) {
                if (!it.value().isString())
                    badStored(20, "a list of text-to-text maps");
                entry.insert(it.key(), it.value().toString());
            }
            entries.append(entry);
        }
        t->diagnosisData = entries;
    }
    t->investigationData = optStoredMapList(f, 21);
    t->plan = f.optText(22);
    t->treatmentPlan = f.optText(23);
    t->riskFactor = f.optText(24);
    t->riskFactorData = optStoredMapList(f, 25);
    t->operationNotes = f.optText(26);
    t->operationNotesData = optStoredMapList(f, 27);
    t->followUpItems = f.optTextList(28);
    t->serverId = f.optText(29);
    return t;
}

void PrescriptionTemplateAdapter::write(hoardex::BinaryWriter &writer, const PrescriptionTemplate &t) const
{
    RecordFieldWriter w(writer, record_field_count::kPrescriptionTemplate);
    w.field(0, HoardexValue(t.id));
    w.field(1, HoardexValue(t.name));
    w.field(2, HoardexValue(t.description));
    w.field(3, HoardexValue(t.chiefComplaint));
    w.field(4, HoardexValue(t.examination));
    w.field(5, HoardexValue(t.history));
    w.field(6, HoardexValue(t.diagnosis));
    w.field(7, HoardexValue(t.investigation));
    w.field(22, HoardexValue(t.plan));
    w.field(23, HoardexValue(t.treatmentPlan));
    w.field(8, fromMapList(t.medicines));
    w.textList(9, t.adviceList);
    w.field(10, HoardexValue(t.referralText));
    w.field(11, HoardexValue(t.followUpInDays));
    w.field(12, HoardexValue(t.createdAt));
    w.field(13, HoardexValue(t.updatedAt));
    w.field(14, HoardexValue(t.isSynced));
    w.field(15, HoardexValue(t.category));
    w.field(16, HoardexValue(t.usageCount));
    w.field(17, fromMapList(t.chiefComplaintData));
    w.field(18, t.examinationData ? fromJsonObject(*t.examinationData) : HoardexValue());
    w.field(19, fromMapList(t.historyData));
    if (t.diagnosisData) {
        hoardex::ValueList list;
        for (const PrescriptionTemplate::TextMap &entry : *t.diagnosisData) {
            hoardex::ValueMap map;
            for (auto it = entry.begin(); it != entry.end(); ++it)
                map.insert(HoardexValue(it.key()), HoardexValue(it.value()));
            list.items.push_back(HoardexValue(std::move(map)));
        }
        w.field(20, HoardexValue(std::move(list)));
    } else {
        w.field(20, HoardexValue());
    }
    w.field(21, fromMapList(t.investigationData));
    w.field(24, HoardexValue(t.riskFactor));
    w.field(25, fromMapList(t.riskFactorData));
    w.field(26, HoardexValue(t.operationNotes));
    w.field(27, fromMapList(t.operationNotesData));
    w.textList(28, t.followUpItems);
    w.field(29, HoardexValue(t.serverId));
}

} // namespace orvanta
