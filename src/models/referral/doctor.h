#pragma once
// One entry of the referral doctor directory: a row of a shipped hospital directory (read by
// fromJson) or a doctor the user created (isCustom), which the referral doctor store keeps in
// the box "referral_doctors" under its id. A plain stored value, not attached to its box.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace orvanta {

class Doctor : public hoardex::HoardexStorable
{
public:
    QString id;
    QString name;
    // Speciality and degrees as one text.
    QString specialist;
    std::optional<QString> department;
    QString hospital;
    std::optional<QString> hospitalLocation;
    std::optional<QString> room;
    std::optional<QString> visitingDays;
    std::optional<QString> visitingHours;
    std::optional<QString> contactForSerial;
    std::optional<QString> institute;
    bool isCustom = false;
    std::optional<QDateTime> createdAt;

    // A directory row; department, hospital and location come from the directory file, not
    // from the row. A row without "id" gets "bundled_<hash>" of its name, specialist,
    // hospital, location and room, the same on every machine. A "createdAt" that does not
    // parse is left absent. Throws FormatError when a present value has the wrong kind.
    static Doctor fromJson(const QJsonObject &row, const QString &department, const QString &hospital,
                           const std::optional<QString> &hospitalLocation = std::nullopt);

    // All thirteen keys ("visiting_days", "visiting_hours", "contact_for_serial" in snake
    // case, the rest in camel case); absent values as null, createdAt as ISO-8601 text.
    QJsonObject toJson() const;

    // "<name>, <specialist>, <hospital>" (empty parts left out), then on a second line the
    // room, visiting days and hours, and serial contact joined by " | ", when any is given.
    QString getFormattedReferral() const;

    // "bundled_" + the lower-case hex 30-bit hash of the text (never 0).
    static QString derivedId(const QString &text);
};

// Thirteen fields in the order of the members above; 0, 1, 2, 4 and 11 are required.
class DoctorAdapter final : public RecordAdapter<Doctor, record_type::kDoctor>
{
public:
    std::shared_ptr<Doctor> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const Doctor &value) const override;
};

} // namespace orvanta
