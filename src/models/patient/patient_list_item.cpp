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

std::shared_ptr<PatientListItem> PatientListItemAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("PatientListItem"));
    auto row = std::make_shared<PatientListItem>(f.text(0));
    row->displayId = f.optText(1).value_or(QStringLiteral(""));
    row->name = f.optText(2).value_or(QStringLiteral(""));
    row->phone = f.optText(3);
    row->gender = f.optText(4);
    row->bloodGroup = f.optText(5);
    row->address = f.optText(6);
    row->age = f.optText(7);
    row->ageYears = f.optInteger(8);
    row->ageMonths = f.optInteger(9);
    row->ageDays = f.optInteger(10);
    row->dateOfBirthMs = f.optInteger(11);
    row->lastVisitMs = f.optInteger(12);
    row->createdAtMs = f.optInteger(13).value_or(0);
    row->updatedAtMs = f.optInteger(14);
    row->sortKey = f.optInteger(15).value_or(0);
    row->nextFollowUpMs = f.optInteger(16);
    row->searchBlob = f.optText(17).value_or(QStringLiteral(""));
    row->diagTokens = f.optTextList(18).value_or(QStringList());
    return row;
}

void PatientListItemAdapter::write(hoardex::BinaryWriter &writer, const PatientListItem &row) const
{
    RecordFieldWriter w(writer, record_field_count::kPatientListItem);
    w.field(0, HoardexValue(row.id));
    w.field(1, HoardexValue(row.displayId));
    w.field(2, HoardexValue(row.name));
    w.field(3, HoardexValue(row.phone));
    w.field(4, HoardexValue(row.gender));
    w.field(5, HoardexValue(row.bloodGroup));
    w.field(6, HoardexValue(row.address));
    w.field(7, HoardexValue(row.age));
    w.field(8, HoardexValue(row.ageYears));
    w.field(9, HoardexValue(row.ageMonths));
    w.field(10, HoardexValue(row.ageDays));
    w.field(11, HoardexValue(row.dateOfBirthMs));
    w.field(12, HoardexValue(row.lastVisitMs));
    w.field(13, HoardexValue(row.createdAtMs));
    w.field(14, HoardexValue(row.updatedAtMs));
    w.field(15, HoardexValue(row.sortKey));
    w.field(16, HoardexValue(row.nextFollowUpMs));
    w.field(17, HoardexValue(row.searchBlob));
    w.textList(18, row.diagTokens);
}

} // namespace orvanta
