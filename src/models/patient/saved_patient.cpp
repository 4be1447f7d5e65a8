#include "models/patient/saved_patient.h"

#include "models/json_error.h"
#include "models/json_reading.h"
#include "utils/json_text_form.h"
#include "utils/patient_age_parser.h"
#include "utils/patient_id.h"

#include <QJsonArray>

#include <climits>

namespace orvanta {

using hoardex::HoardexValue;

namespace {

QJsonValue v(const QJsonObject &json, const char *key)
{
    return json.value(QLatin1String(key));
}

std::optional<QStringList> textList(const QJsonObject &json, const char *key)
{
    const QJsonValue value = v(json, key);
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (!value.isArray())
        throw FormatError(QStringLiteral("SavedPatient: \"%1\" must be a list").arg(QLatin1String(key)));
    QStringList out;
    for (const QJsonValue &element : value.toArray())
        if (const auto text = lenient::textForm(element))
            out.append(*text);
    return out;
}

template<typename T>
void insertIfPresent(QJsonObject &json, const char *key, const std::optional<T> &x)
{
    if (x)
        json.insert(QLatin1String(key), json::toJson(x));
}

int clampInt(qint64 n)
{
    return int(std::clamp<qint64>(n, INT_MIN, INT_MAX));
}

} // namespace

std::shared_ptr<SavedPatient> SavedPatient::fromJson(const QJsonObject &json)
{
    QString id = lenient::textForm(v(json, "id")).value_or(QString());
    if (!lenient::textForm(v(json, "id")))
        id = lenient::textForm(v(json, "internal_patient_id")).value_or(QStringLiteral(""));

    const QJsonValue nameValue = v(json, "name");
    QString name = QStringLiteral("");
    if (!nameValue.isNull() && !nameValue.isUndefined()) {
        if (!nameValue.isString())
            throw FormatError(QStringLiteral("SavedPatient: \"name\" must be text"));
        name = nameValue.toString();
    }
    const auto createdAt = lenient::asDate(v(json, "created_at"));
    auto p = std::make_shared<SavedPatient>(id, name, createdAt.value_or(QDateTime::currentDateTime()), true);

    p->patientId = lenient::textForm(v(json, "patient_id"));
    if (!p->patientId)
        p->patientId = lenient::textForm(v(json, "display_id"));
    p->ageYears = lenient::asInteger(v(json, "age_years"));
    p->ageMonths = lenient::asInteger(v(json, "age_months"));
    p->ageDays = lenient::asInteger(v(json, "age_days"));
    p->phone = lenient::textForm(v(json, "phone"));
    p->gender = lenient::textForm(v(json, "gender"));
    p->bloodGroup = lenient::textForm(v(json, "blood_group"));
    p->address = lenient::textForm(v(json, "address"));
    p->email = lenient::textForm(v(json, "email"));
    p->nationalId = lenient::textForm(v(json, "national_id"));
    p->activityLevel = lenient::textForm(v(json, "activity_level"));
    p->occupation = lenient::textForm(v(json, "occupation"));

    const QString display = PatientAgeParser::displayFromMap(json);
    p->age = display.isEmpty() ? lenient::textForm(v(json, "age")) : std::optional(display);

    p->height = lenient::asNumber(v(json, "height"));
    p->weight = lenient::asNumber(v(json, "weight"));
    p->bmr = lenient::asNumber(v(json, "bmr"));
    if (!p->ageYears)
        p->ageYears = lenient::asInteger(v(json, "age"));

    p->knownAllergies = textList(json, "known_allergies");
    p->chronicConditions = textList(json, "chronic_conditions");
    p->dateOfBirth = lenient::asDate(v(json, "date_of_birth"));

    const QJsonValue lastVisit = v(json, "last_visit");
    p->lastVisit = (!lastVisit.isNull() && !lastVisit.isUndefined()) ? lenient::asDate(lastVisit)
                                                                     : lenient::asDate(v(json, "updated_at"));
    p->updatedAt = lenient::asDate(v(json, "updated_at"));
    p->referredBy = lenient::textForm(v(json, "referred_by"));
    if (!p->referredBy)
        p->referredBy = lenient::textForm(v(json, "referredBy"));
    return p;
}

QJsonObject SavedPatient::toMap() const
{
    QJsonObject m;
    m.insert(QStringLiteral("patient_id"), json::toJson(patientId));
    m.insert(QStringLiteral("id"), id);
    m.insert(QStringLiteral("internal_patient_id"), id);
    m.insert(QStringLiteral("display_id"), json::toJson(patientId));
    m.insert(QStringLiteral("name"), name);
    m.insert(QStringLiteral("phone"), json::toJson(phone));
    m.insert(QStringLiteral("age"), json::toJson(age));
    m.insert(QStringLiteral("age_years"), json::toJson(ageYears));
    m.insert(QStringLiteral("age_months"), json::toJson(ageMonths));
    m.insert(QStringLiteral("age_days"), json::toJson(ageDays));
    m.insert(QStringLiteral("gender"), json::toJson(gender));
    m.insert(QStringLiteral("blood_group"), json::toJson(bloodGroup));
    m.insert(QStringLiteral("address"), json::toJson(address));
    m.insert(QStringLiteral("height"), json::toJson(height));
    m.insert(QStringLiteral("weight"), json::toJson(weight));
    m.insert(QStringLiteral("email"), json::toJson(email));
    m.insert(QStringLiteral("national_id"), json::toJson(nationalId));
    m.insert(QStringLiteral("activity_level"), json::toJson(activityLevel));
    m.insert(QStringLiteral("bmr"), json::toJson(bmr));
    m.insert(QStringLiteral("last_visit"), json::toJson(lastVisit));
    m.insert(QStringLiteral("created_at"), createdAt.toString(Qt::ISODateWithMs));
    m.insert(QStringLiteral("updated_at"), json::toJson(updatedAt));
    m.insert(QStringLiteral("known_allergies"), json::toJson(knownAllergies));
    m.insert(QStringLiteral("chronic_conditions"), json::toJson(chronicConditions));
    m.insert(QStringLiteral("date_of_birth"), json::toJson(dateOfBirth));
    m.insert(QStringLiteral("occupation"), json::toJson(occupation));
    m.insert(QStringLiteral("referred_by"), json::toJson(referredBy));
    if (formerTempIds && !formerTempIds->isEmpty())
        m.insert(QStringLiteral("former_temp_ids"), QJsonArray::fromStringList(*formerTempIds));
    return m;
}

QJsonObject SavedPatient::toJson() const
{
    QJsonObject m;
    m.insert(QStringLiteral("patient_id"), patientId.value_or(id));
    m.insert(QStringLiteral("id"), id);
    m.insert(QStringLiteral("name"), name);
    insertIfPresent(m, "phone", phone);
    insertIfPresent(m, "age", age);
    insertIfPresent(m, "gender", gender);
    insertIfPresent(m, "blood_group", bloodGroup);
    insertIfPresent(m, "address", address);
    insertIfPresent(m, "height", height);
    insertIfPresent(m, "weight", weight);
    insertIfPresent(m, "email", email);
    insertIfPresent(m, "national_id", nationalId);
    insertIfPresent(m, "age_years", ageYears);
    insertIfPresent(m, "age_months", ageMonths);
    insertIfPresent(m, "age_days", ageDays);
    insertIfPresent(m, "activity_level", activityLevel);
    insertIfPresent(m, "bmr", bmr);
    insertIfPresent(m, "last_visit", lastVisit);
    m.insert(QStringLiteral("created_at"), createdAt.toString(Qt::ISODateWithMs));
    insertIfPresent(m, "updated_at", updatedAt);
    insertIfPresent(m, "known_allergies", knownAllergies);
    insertIfPresent(m, "chronic_conditions", chronicConditions);
    insertIfPresent(m, "date_of_birth", dateOfBirth);
    insertIfPresent(m, "occupation", occupation);
    insertIfPresent(m, "referred_by", referredBy);
    return m;
}

std::optional<int> SavedPatient::currentAgeYearsAt(const QDate &today) const
{
    if (dateOfBirth && dateOfBirth->isValid()) {
        const QDate birth = dateOfBirth->date();
        int years = today.year() - birth.year();
        if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
            years -= 1;
        return std::max(0, years);
    }
    if (ageYears || ageMonths || ageDays)
        return std::max(0, clampInt(ageYears.value_or(0) + ageMonths.value_or(0) / 12));
    // The age may be known only as text ("40 years", "2.5 yrs"); reading it beats guessing 0.
    if (age) {
        const ParsedPatientAge parsed = PatientAgeParser::parse(*age);
        if (!parsed.isEmpty())
            return std::max(0, parsed.years() + parsed.months() / 12);
    }
    return std::nullopt;
}

bool SavedPatient::isPediatricAt(const QDate &today) const
{
    const auto years = currentAgeYearsAt(today);
    return years && *years < 18;
}

QString SavedPatient::displayAgeAt(const QDate &today) const
{
    if (dateOfBirth && dateOfBirth->isValid())
        return PatientAgeParser::fromDateOfBirth(dateOfBirth->date(), today).display();
    const ParsedPatientAge parts = PatientAgeParser::fromParts(clampInt(ageYears.value_or(0)),
                                                               clampInt(ageMonths.value_or(0)),
                                                               clampInt(ageDays.value_or(0)));
    if (!parts.isEmpty())
        return parts.display();
    if (age) {
        const ParsedPatientAge parsed = PatientAgeParser::parse(*age);
        if (!parsed.isEmpty())
            return parsed.display();
        return age->trimmed();
    }
    return {};
}

void SavedPatient::rememberFormerTempId(const QString &candidate)
{
    if (!PatientId::isTempPid(candidate))
        return;
    const QString trimmed = candidate.trimmed();
    const QString key = trimmed.toUpper();
    QStringList ids = formerTempIds.value_or(QStringList());
    for (const QString &existing : ids)
        if (existing.trimmed().toUpper() == key)
            return;
    ids.append(trimmed);
    formerTempIds = ids;
}

namespace {

enum class SavedPatientField : quint8 {
    id = 0,
    name = 1,
    phone = 2,
    age = 3,
    gender = 4,
    bloodGroup = 5,
    address = 6,
    lastVisit = 7,
    createdAt = 8,
    updatedAt = 9,
    isSynced = 10,
    height = 11,
    weight = 12,
    email = 13,
    nationalId = 14,
    ageYears = 15,
    ageMonths = 16,
    ageDays = 17,
    activityLevel = 18,
    bmr = 19,
    patientId = 20,
    knownAllergies = 21,
    chronicConditions = 22,
    dateOfBirth = 23,
    bloodPressureSystolic = 24,
    bloodPressureDiastolic = 25,
    pulse = 26,
    occupation = 27,
    referredBy = 28,
    formerTempIds = 29,
};

} // namespace

std::shared_ptr<SavedPatient> SavedPatientAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("SavedPatient"));
    auto p = std::make_shared<SavedPatient>(f.text(SavedPatientField::id), f.text(SavedPatientField::name),
                                            f.dateTime(SavedPatientField::createdAt),
                                            f.boolean(SavedPatientField::isSynced));
    p->phone = f.optText(SavedPatientField::phone);
    p->age = f.optText(SavedPatientField::age);
    p->gender = f.optText(SavedPatientField::gender);
    p->bloodGroup = f.optText(SavedPatientField::bloodGroup);
    p->address = f.optText(SavedPatientField::address);
    p->lastVisit = f.optDateTime(SavedPatientField::lastVisit);
    p->updatedAt = f.optDateTime(SavedPatientField::updatedAt);
    p->height = f.optNumber(SavedPatientField::height);
    p->weight = f.optNumber(SavedPatientField::weight);
    p->email = f.optText(SavedPatientField::email);
    p->nationalId = f.optText(SavedPatientField::nationalId);
    p->ageYears = f.optInteger(SavedPatientField::ageYears);
    p->ageMonths = f.optInteger(SavedPatientField::ageMonths);
    p->ageDays = f.optInteger(SavedPatientField::ageDays);
    p->activityLevel = f.optText(SavedPatientField::activityLevel);
    p->bmr = f.optNumber(SavedPatientField::bmr);
    p->patientId = f.optText(SavedPatientField::patientId);
    p->knownAllergies = f.optTextList(SavedPatientField::knownAllergies);
    p->chronicConditions = f.optTextList(SavedPatientField::chronicConditions);
    p->dateOfBirth = f.optDateTime(SavedPatientField::dateOfBirth);
    p->bloodPressureSystolic = f.optInteger(SavedPatientField::bloodPressureSystolic);
    p->bloodPressureDiastolic = f.optInteger(SavedPatientField::bloodPressureDiastolic);
    p->pulse = f.optInteger(SavedPatientField::pulse);
    p->occupation = f.optText(SavedPatientField::occupation);
    p->referredBy = f.optText(SavedPatientField::referredBy);
    p->formerTempIds = f.optTextList(SavedPatientField::formerTempIds);
    return p;
}

void SavedPatientAdapter::write(hoardex::BinaryWriter &writer, const SavedPatient &p) const
{
    RecordFieldWriter w(writer, record_field_count::kSavedPatient);
    w.field(SavedPatientField::id, HoardexValue(p.id));
    w.field(SavedPatientField::name, HoardexValue(p.name));
    w.field(SavedPatientField::phone, HoardexValue(p.phone));
    w.field(SavedPatientField::age, HoardexValue(p.age));
    w.field(SavedPatientField::gender, HoardexValue(p.gender));
    w.field(SavedPatientField::bloodGroup, HoardexValue(p.bloodGroup));
    w.field(SavedPatientField::address, HoardexValue(p.address));
    w.field(SavedPatientField::lastVisit, HoardexValue(p.lastVisit));
    w.field(SavedPatientField::createdAt, HoardexValue(p.createdAt));
    w.field(SavedPatientField::updatedAt, HoardexValue(p.updatedAt));
    w.field(SavedPatientField::isSynced, HoardexValue(p.isSynced));
    w.field(SavedPatientField::height, HoardexValue(p.height));
    w.field(SavedPatientField::weight, HoardexValue(p.weight));
    w.field(SavedPatientField::email, HoardexValue(p.email));
    w.field(SavedPatientField::nationalId, HoardexValue(p.nationalId));
    w.field(SavedPatientField::ageYears, HoardexValue(p.ageYears));
    w.field(SavedPatientField::ageMonths, HoardexValue(p.ageMonths));
    w.field(SavedPatientField::ageDays, HoardexValue(p.ageDays));
    w.field(SavedPatientField::activityLevel, HoardexValue(p.activityLevel));
    w.field(SavedPatientField::bmr, HoardexValue(p.bmr));
    w.field(SavedPatientField::patientId, HoardexValue(p.patientId));
    w.textList(SavedPatientField::knownAllergies, p.knownAllergies);
    w.textList(SavedPatientField::chronicConditions, p.chronicConditions);
    w.field(SavedPatientField::dateOfBirth, HoardexValue(p.dateOfBirth));
    w.field(SavedPatientField::bloodPressureSystolic, HoardexValue(p.bloodPressureSystolic));
    w.field(SavedPatientField::bloodPressureDiastolic, HoardexValue(p.bloodPressureDiastolic));
    w.field(SavedPatientField::pulse, HoardexValue(p.pulse));
    w.field(SavedPatientField::occupation, HoardexValue(p.occupation));
    w.field(SavedPatientField::referredBy, HoardexValue(p.referredBy));
    w.textList(SavedPatientField::formerTempIds, p.formerTempIds);
}

} // namespace orvanta
