#include "services/sync/patient_merge.h"

#include "services/sync/wire/wire_reading.h"
#include "utils/patient_age_parser.h"

#include <QDate>

namespace orvanta {

namespace {

const QString kAge = QStringLiteral("age");
const QString kDateOfBirth = QStringLiteral("date_of_birth");
const QStringList kAgeKeys{QStringLiteral("age"), QStringLiteral("age_years"), QStringLiteral("age_months"),
                           QStringLiteral("age_days")};

// A date of birth as a calendar day: "1980-01-01" and "1980-01-01T00:00:00.000" agree.
QString dayOf(const QJsonValue &v)
{
    const QString t = lenient::textOrEmpty(v).trimmed();
    if (t.isEmpty())
        return t;
    const QDateTime when = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (when.isValid())
        return when.date().toString(Qt::ISODate);
    const QDate day = QDate::fromString(t.left(10), Qt::ISODate);
    return day.isValid() ? day.toString(Qt::ISODate) : t;
}

QJsonObject agePart(const QJsonObject &map)
{
    QJsonObject out;
    for (const QString &key : kAgeKeys)
        if (map.contains(key))
            out.insert(key, map.value(key));
    return out;
}

} // namespace

const QStringList &PatientMerge::fields()
{
    static const QStringList list{QStringLiteral("name"),        QStringLiteral("phone"),
                                  QStringLiteral("address"),     kAge,
                                  QStringLiteral("gender"),      QStringLiteral("blood_group"),
                                  QStringLiteral("email"),       QStringLiteral("occupation"),
                                  QStringLiteral("referred_by"), QStringLiteral("height"),
                                  QStringLiteral("weight"),      kDateOfBirth};
    return list;
}

QJsonObject PatientMerge::stateOf(const QJsonObject &map)
{
    QJsonObject out;
    if (map.contains(QStringLiteral("updated_at")))
        out.insert(QStringLiteral("updated_at"), map.value(QStringLiteral("updated_at")));
    for (const QString &field : fields()) {
        if (field == kAge) {
            const QJsonObject ages = agePart(map);
            for (auto it = ages.begin(); it != ages.end(); ++it)
                out.insert(it.key(), it.value());
            continue;
        }
        if (map.contains(field))
            out.insert(field, map.value(field));
    }
    return out;
}

bool PatientMerge::sameField(const QString &field, const QJsonObject &a, const QJsonObject &b)
{
    if (field == kAge)
        return PatientAgeParser::agesSemanticallyEqual(agePart(a), agePart(b));
    if (field == kDateOfBirth)
        return dayOf(a.value(field)) == dayOf(b.value(field));
    return lenient::textOrEmpty(a.value(field)).trimmed() == lenient::textOrEmpty(b.value(field)).trimmed();
}

bool PatientMerge::sameState(const QJsonObject &a, const QJsonObject &b)
{
    for (const QString &field : fields())
        if (!sameField(field, a, b))
            return false;
    return true;
}

PatientMergeResult PatientMerge::merge(const QJsonObject &local, const QJsonObject &server,
                                       const std::optional<QJsonObject> &base)
{
    PatientMergeResult r;
    for (const QString &field : fields()) {
        if (sameField(field, local, server))
            continue;
        if (!base) {
            r.conflicts.append(field);
            continue;
        }
        const bool editedHere = !sameField(field, local, *base);
        const bool editedThere = !sameField(field, server, *base);
        if (!editedHere)
            r.taken.append(field);
        else if (!editedThere)
            r.kept.append(field);
        else
            r.conflicts.append(field);
    }
    return r;
}

void PatientMerge::takeFields(SavedPatient &record, const QJsonObject &server, const QStringList &taken)
{
    if (taken.isEmpty())
        return;
    QJsonObject named = server;
    if (lenient::textOrEmpty(named.value(QStringLiteral("name"))).isEmpty())
        named.insert(QStringLiteral("name"), record.name);
    const auto s = SavedPatient::fromJson(named);
    for (const QString &field : taken) {
        if (field == QLatin1String("name"))
            record.name = s->name;
        else if (field == QLatin1String("phone"))
            record.phone = s->phone;
        else if (field == QLatin1String("address"))
            record.address = s->address;
        else if (field == QLatin1String("gender"))
            record.gender = s->gender;
        else if (field == QLatin1String("blood_group"))
            record.bloodGroup = s->bloodGroup;
        else if (field == QLatin1String("email"))
            record.email = s->email;
        else if (field == QLatin1String("occupation"))
            record.occupation = s->occupation;
        else if (field == QLatin1String("referred_by"))
            record.referredBy = s->referredBy;
        else if (field == QLatin1String("height"))
            record.height = s->height;
        else if (field == QLatin1String("weight"))
            record.weight = s->weight;
        else if (field == kDateOfBirth)
            record.dateOfBirth = s->dateOfBirth;
        else if (field == kAge) {
            record.age = s->age;
            record.ageYears = s->ageYears;
            record.ageMonths = s->ageMonths;
            record.ageDays = s->ageDays;
        }
    }
}

} // namespace orvanta
