#include "models/patient/patient_list_item.h"

#include "models/json_reading.h"
#include "models/patient/saved_patient.h"

#include <QJsonArray>

namespace orvanta {

using hoardex::HoardexValue;

namespace {

std::optional<qint64> msOf(const std::optional<QDateTime> &dt)
{
    return dt ? std::optional(dt->toMSecsSinceEpoch()) : std::nullopt;
}

QString localIso(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QJsonValue isoOrNull(const std::optional<qint64> &ms)
{
    return ms ? QJsonValue(localIso(*ms)) : QJsonValue(QJsonValue::Null);
}

} // namespace

std::shared_ptr<PatientListItem> PatientListItem::fromSavedPatient(const SavedPatient &p,
                                                                   const std::optional<QStringList> &diagTokens,
                                                                   const std::optional<QDateTime> &nextFollowUp)
{
    const QDateTime latest = p.lastVisit ? *p.lastVisit : p.updatedAt ? *p.updatedAt : p.createdAt;
    auto row = std::make_shared<PatientListItem>(p.id);
    row->displayId = p.patientId.value_or(QStringLiteral(""));
    row->name = p.name;
    row->phone = p.phone;
    row->gender = p.gender;
    row->bloodGroup = p.bloodGroup;
    row->address = p.address;
    row->age = p.age;
    row->ageYears = p.ageYears;
    row->ageMonths = p.ageMonths;
    row->ageDays = p.ageDays;
    row->dateOfBirthMs = msOf(p.dateOfBirth);
    row->lastVisitMs = msOf(p.lastVisit);
    row->createdAtMs = p.createdAt.toMSecsSinceEpoch();
    row->updatedAtMs = msOf(p.updatedAt);
    row->sortKey = latest.toMSecsSinceEpoch();
    row->nextFollowUpMs = msOf(nextFollowUp);
    row->searchBlob = buildSearchBlob(p.id, p.patientId, p.formerTempIds, p.name, p.phone);
    row->diagTokens = diagTokens.value_or(QStringList());
    return row;
}

QString PatientListItem::buildSearchBlob(const QString &internalId, const std::optional<QString> &displayId,
                                         const std::optional<QStringList> &formerTempIds, const QString &name,
                                         const std::optional<QString> &phone)
{
    QStringList entries{name, phone.value_or(QString()), displayId.value_or(QString()), internalId};
    if (formerTempIds)
        entries += *formerTempIds;
    return entries.join(QLatin1Char('\n')).toLower();
}

std::optional<QDateTime> PatientListItem::nextFollowUp() const
{
    return nextFollowUpMs ? std::optional(QDateTime::fromMSecsSinceEpoch(*nextFollowUpMs)) : std::nullopt;
}

QJsonObject PatientListItem::toRowMap() const
{
    QJsonObject m;
    m.insert(QStringLiteral("id"), id);
    m.insert(QStringLiteral("internal_patient_id"), id);
    if (!displayId.isEmpty()) {
        m.insert(QStringLiteral("patient_id"), displayId);
        m.insert(QStringLiteral("display_id"), displayId);
    }
    m.insert(QStringLiteral("name"), name);
    m.insert(QStringLiteral("phone"), json::toJson(phone));
    m.insert(QStringLiteral("age"), json::toJson(age));
    m.insert(QStringLiteral("age_years"), json::toJson(ageYears));
    m.insert(QStringLiteral("age_months"), json::toJson(ageMonths));
    m.insert(QStringLiteral("age_days"), json::toJson(ageDays));
    m.insert(QStringLiteral("gender"), json::toJson(gender));
    m.insert(QStringLiteral("blood_group"), json::toJson(bloodGroup));
    m.insert(QStringLiteral("address"), json::toJson(address));
    m.insert(QStringLiteral("last_visit"), isoOrNull(lastVisitMs));
    m.insert(QStringLiteral("created_at"), localIso(createdAtMs));
    m.insert(QStringLiteral("updated_at"), isoOrNull(updatedAtMs));
    m.insert(QStringLiteral("date_of_birth"), isoOrNull(dateOfBirthMs));
    m.insert(QStringLiteral("_search_blob"), searchBlob);
    m.insert(QStringLiteral("_diag_tokens"), QJsonArray::fromStringList(diagTokens));
    m.insert(QStringLiteral("_sort_key"), double(sortKey));
    return m;
}

namespace {

enum class PatientListItemField : quint8 {
    id = 0,
    displayId = 1,
    name = 2,
    phone = 3,
    gender = 4,
    bloodGroup = 5,
    address = 6,
    age = 7,
    ageYears = 8,
    ageMonths = 9,
    ageDays = 10,
    dateOfBirthMs = 11,
    lastVisitMs = 12,
    createdAtMs = 13,
    updatedAtMs = 14,
    sortKey = 15,
    nextFollowUpMs = 16,
    searchBlob = 17,
    diagTokens = 18,
};

} // namespace

std::shared_ptr<PatientListItem> PatientListItemAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("PatientListItem"));
    auto row = std::make_shared<PatientListItem>(f.text(PatientListItemField::id));
    row->displayId = f.optText(PatientListItemField::displayId).value_or(QStringLiteral(""));
    row->name = f.optText(PatientListItemField::name).value_or(QStringLiteral(""));
    row->phone = f.optText(PatientListItemField::phone);
    row->gender = f.optText(PatientListItemField::gender);
    row->bloodGroup = f.optText(PatientListItemField::bloodGroup);
    row->address = f.optText(PatientListItemField::address);
    row->age = f.optText(PatientListItemField::age);
    row->ageYears = f.optInteger(PatientListItemField::ageYears);
    row->ageMonths = f.optInteger(PatientListItemField::ageMonths);
    row->ageDays = f.optInteger(PatientListItemField::ageDays);
    row->dateOfBirthMs = f.optInteger(PatientListItemField::dateOfBirthMs);
    row->lastVisitMs = f.optInteger(PatientListItemField::lastVisitMs);
    row->createdAtMs = f.optInteger(PatientListItemField::createdAtMs).value_or(0);
    row->updatedAtMs = f.optInteger(PatientListItemField::updatedAtMs);
    row->sortKey = f.optInteger(PatientListItemField::sortKey).value_or(0);
    row->nextFollowUpMs = f.optInteger(PatientListItemField::nextFollowUpMs);
    row->searchBlob = f.optText(PatientListItemField::searchBlob).value_or(QStringLiteral(""));
    row->diagTokens = f.optTextList(PatientListItemField::diagTokens).value_or(QStringList());
    return row;
}

void PatientListItemAdapter::write(hoardex::BinaryWriter &writer, const PatientListItem &row) const
{
    RecordFieldWriter w(writer, record_field_count::kPatientListItem);
    w.field(PatientListItemField::id, HoardexValue(row.id));
    w.field(PatientListItemField::displayId, HoardexValue(row.displayId));
    w.field(PatientListItemField::name, HoardexValue(row.name));
    w.field(PatientListItemField::phone, HoardexValue(row.phone));
    w.field(PatientListItemField::gender, HoardexValue(row.gender));
    w.field(PatientListItemField::bloodGroup, HoardexValue(row.bloodGroup));
    w.field(PatientListItemField::address, HoardexValue(row.address));
    w.field(PatientListItemField::age, HoardexValue(row.age));
    w.field(PatientListItemField::ageYears, HoardexValue(row.ageYears));
    w.field(PatientListItemField::ageMonths, HoardexValue(row.ageMonths));
    w.field(PatientListItemField::ageDays, HoardexValue(row.ageDays));
    w.field(PatientListItemField::dateOfBirthMs, HoardexValue(row.dateOfBirthMs));
    w.field(PatientListItemField::lastVisitMs, HoardexValue(row.lastVisitMs));
    w.field(PatientListItemField::createdAtMs, HoardexValue(row.createdAtMs));
    w.field(PatientListItemField::updatedAtMs, HoardexValue(row.updatedAtMs));
    w.field(PatientListItemField::sortKey, HoardexValue(row.sortKey));
    w.field(PatientListItemField::nextFollowUpMs, HoardexValue(row.nextFollowUpMs));
    w.field(PatientListItemField::searchBlob, HoardexValue(row.searchBlob));
    w.textList(PatientListItemField::diagTokens, row.diagTokens);
}

} // namespace orvanta
