#pragma once
// The patient block of the prescription being written. A value: every change builds a new
// instance. Not a stored record; its JSON form (snake_case) is written only.

#include <optional>

#include <QJsonObject>
#include <QString>

namespace orvanta {

class PrescriptionPatientInfo
{
public:
    struct OptionalFields
    {
        std::optional<QString> internalPatientId{};
        std::optional<QString> phone{};
        std::optional<QString> bloodGroup{};
        std::optional<QString> address{};
        std::optional<QString> email{};
        std::optional<QString> occupation{};
        std::optional<QString> referredBy{};

        bool operator==(const OptionalFields &) const = default;
    };

    // `date` is the date part (YYYY-MM-DD) of the local date-time; `name` and `patientId` are
    // the empty text when the creator has none.
    PrescriptionPatientInfo(QString name, QString age, QString gender, QString date,
                            QString patientId, OptionalFields optional);
    PrescriptionPatientInfo(QString name, QString age, QString gender, QString date,
                            QString patientId);

    const QString &name() const { return _name; }
    const QString &age() const { return _age; }
    const QString &gender() const { return _gender; }
    const QString &date() const { return _date; }
    const QString &patientId() const { return _patientId; }
    const std::optional<QString> &internalPatientId() const { return _opt.internalPatientId; }
    const std::optional<QString> &phone() const { return _opt.phone; }
    const std::optional<QString> &bloodGroup() const { return _opt.bloodGroup; }
    const std::optional<QString> &address() const { return _opt.address; }
    const std::optional<QString> &email() const { return _opt.email; }
    const std::optional<QString> &occupation() const { return _opt.occupation; }
    const std::optional<QString> &referredBy() const { return _opt.referredBy; }

    // The five required keys always; each optional key only when its field is present (an
    // empty text is written).
    QJsonObject toJson() const;

    bool operator==(const PrescriptionPatientInfo &) const = default;

private:
    QString _name{};
    QString _age{};
    QString _gender{};
    QString _date{};
    QString _patientId{};
    OptionalFields _opt{};
};

} // namespace orvanta
