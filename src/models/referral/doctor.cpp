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

std::shared_ptr<Doctor> DoctorAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("Doctor"));
    auto d = std::make_shared<Doctor>();
    d->id = f.text(0);
    d->name = f.text(1);
    d->specialist = f.text(2);
    d->department = f.optText(3);
    d->hospital = f.text(4);
    d->hospitalLocation = f.optText(5);
    d->room = f.optText(6);
    d->visitingDays = f.optText(7);
    d->visitingHours = f.optText(8);
    d->contactForSerial = f.optText(9);
    d->institute = f.optText(10);
    d->isCustom = f.boolean(11);
    d->createdAt = f.optDateTime(12);
    return d;
}

void DoctorAdapter::write(hoardex::BinaryWriter &writer, const Doctor &d) const
{
    RecordFieldWriter w(writer, record_field_count::kDoctor);
    w.field(0, HoardexValue(d.id));
    w.field(1, HoardexValue(d.name));
    w.field(2, HoardexValue(d.specialist));
    w.field(3, HoardexValue(d.department));
    w.field(4, HoardexValue(d.hospital));
    w.field(5, HoardexValue(d.hospitalLocation));
    w.field(6, HoardexValue(d.room));
    w.field(7, HoardexValue(d.visitingDays));
    w.field(8, HoardexValue(d.visitingHours));
    w.field(9, HoardexValue(d.contactForSerial));
    w.field(10, HoardexValue(d.institute));
    w.field(11, HoardexValue(d.isCustom));
    w.field(12, HoardexValue(d.createdAt));
}

} // namespace orvanta
