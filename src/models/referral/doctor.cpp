#include "models/referral/doctor.h"

#include "models/json_reading.h"
#include "utils/json_text_form.h"

#include <QStringList>

namespace orvanta {

using hoardex::HoardexValue;

namespace {

constexpr const char *kRecord = "Doctor";

bool filled(const std::optional<QString> &v)
{
    return v && !v->isEmpty();
}

} // namespace

QString Doctor::derivedId(const QString &text)
{
    // One-at-a-time hash over UTF-16 code units: stable across runs and machines, unlike qHash.
    quint32 h = 0;
    for (const QChar c : text) {
        h += c.unicode();
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    h &= 0x3FFFFFFFu;
    if (h == 0)
        h = 1;
    return QStringLiteral("bundled_") + QString::number(h, 16);
}

Doctor Doctor::fromJson(const QJsonObject &row, const QString &department, const QString &hospital,
                        const std::optional<QString> &hospitalLocation)
{
    Doctor d;
    d.name = json::text(row, "name", QStringLiteral(""), kRecord);
    d.specialist = json::text(row, "specialist", QStringLiteral(""), kRecord);
    d.department = department;
    d.hospital = hospital;
    d.hospitalLocation = hospitalLocation;
    d.room = json::optText(row, "room", kRecord);
    d.visitingDays = json::optText(row, "visiting_days", kRecord);
    d.visitingHours = json::optText(row, "visiting_hours", kRecord);
    d.contactForSerial = json::optText(row, "contact_for_serial", kRecord);
    d.institute = json::optText(row, "institute", kRecord);
    d.isCustom = json::boolean(row, "isCustom", false, kRecord);
    if (const auto created = json::optText(row, "createdAt", kRecord))
        d.createdAt = lenient::asDate(QJsonValue(*created));

    if (const auto id = json::optText(row, "id", kRecord)) {
        d.id = *id;
    } else {
        // Visiting times, contact and institute stay out, so a directory update of those
        // keeps the id that referrals already point at.
        d.id = derivedId(QStringList{d.name, d.specialist, hospital, hospitalLocation.value_or(QString()),
                                     d.room.value_or(QString())}
                             .join(QLatin1Char('|')));
    }
    return d;
}

QJsonObject Doctor::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("specialist"), specialist);
    o.insert(QStringLiteral("department"), json::toJson(department));
    o.insert(QStringLiteral("hospital"), hospital);
    o.insert(QStringLiteral("hospitalLocation"), json::toJson(hospitalLocation));
    o.insert(QStringLiteral("room"), json::toJson(room));
    o.insert(QStringLiteral("visiting_days"), json::toJson(visitingDays));
    o.insert(QStringLiteral("visiting_hours"), json::toJson(visitingHours));
    o.insert(QStringLiteral("contact_for_serial"), json::toJson(contactForSerial));
    o.insert(QStringLiteral("institute"), json::toJson(institute));
    o.insert(QStringLiteral("isCustom"), isCustom);
    o.insert(QStringLiteral("createdAt"),
             createdAt ? QJsonValue(createdAt->toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null));
    return o;
}

QString Doctor::getFormattedReferral() const
{
    QStringList first;
    for (const QString &part : {name, specialist, hospital}) {
        if (!part.isEmpty())
            first.append(part);
    }

    QStringList second;
    if (filled(room))
        second.append(QStringLiteral("Room ") + *room);
    QStringList visiting;
    if (filled(visitingDays))
        visiting.append(*visitingDays);
    if (filled(visitingHours))
        visiting.append(*visitingHours);
    if (!visiting.isEmpty())
        second.append(visiting.join(QStringLiteral(", ")));
    if (filled(contactForSerial))
        second.append(QStringLiteral("Serial: ") + *contactForSerial);

    QStringList lines;
    for (const QString &line : {first.join(QStringLiteral(", ")), second.join(QStringLiteral(" | "))}) {
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

namespace {

enum class DoctorField : quint8 {
    id = 0,
    name = 1,
    specialist = 2,
    department = 3,
    hospital = 4,
    hospitalLocation = 5,
    room = 6,
    visitingDays = 7,
    visitingHours = 8,
    contactForSerial = 9,
    institute = 10,
    isCustom = 11,
    createdAt = 12,
};

} // namespace

std::shared_ptr<Doctor> DoctorAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("Doctor"));
    auto d = std::make_shared<Doctor>();
    d->id = f.text(DoctorField::id);
    d->name = f.text(DoctorField::name);
    d->specialist = f.text(DoctorField::specialist);
    d->department = f.optText(DoctorField::department);
    d->hospital = f.text(DoctorField::hospital);
    d->hospitalLocation = f.optText(DoctorField::hospitalLocation);
    d->room = f.optText(DoctorField::room);
    d->visitingDays = f.optText(DoctorField::visitingDays);
    d->visitingHours = f.optText(DoctorField::visitingHours);
    d->contactForSerial = f.optText(DoctorField::contactForSerial);
    d->institute = f.optText(DoctorField::institute);
    d->isCustom = f.boolean(DoctorField::isCustom);
    d->createdAt = f.optDateTime(DoctorField::createdAt);
    return d;
}

void DoctorAdapter::write(hoardex::BinaryWriter &writer, const Doctor &d) const
{
    RecordFieldWriter w(writer, record_field_count::kDoctor);
    w.field(DoctorField::id, HoardexValue(d.id));
    w.field(DoctorField::name, HoardexValue(d.name));
    w.field(DoctorField::specialist, HoardexValue(d.specialist));
    w.field(DoctorField::department, HoardexValue(d.department));
    w.field(DoctorField::hospital, HoardexValue(d.hospital));
    w.field(DoctorField::hospitalLocation, HoardexValue(d.hospitalLocation));
    w.field(DoctorField::room, HoardexValue(d.room));
    w.field(DoctorField::visitingDays, HoardexValue(d.visitingDays));
    w.field(DoctorField::visitingHours, HoardexValue(d.visitingHours));
    w.field(DoctorField::contactForSerial, HoardexValue(d.contactForSerial));
    w.field(DoctorField::institute, HoardexValue(d.institute));
    w.field(DoctorField::isCustom, HoardexValue(d.isCustom));
    w.field(DoctorField::createdAt, HoardexValue(d.createdAt));
}

} // namespace orvanta
