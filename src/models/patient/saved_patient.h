#pragma once
// The locally stored patient, in the encrypted box "patients" under its internal id.
//
// `id` is the storage and sync key (the backend's id, or a temporary id while the patient
// exists only here); `patientId` is the id people see and that prints.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace orvanta {

class SavedPatient : public hoardex::HoardexObject
{
public:
    SavedPatient(QString id, QString name, QDateTime createdAt, bool isSynced)
        : id(std::move(id)), name(std::move(name)), createdAt(std::move(createdAt)), isSynced(isSynced)
    {
    }

    QString id;
    QString name;
    std::optional<QString> phone;
    std::optional<QString> age;  // display text, or free text no part describes
    std::optional<QString> gender;
    std::optional<QString> bloodGroup;
    std::optional<QString> address;
    std::optional<QDateTime> lastVisit;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    bool isSynced = false;
    std::optional<double> height;  // cm
    std::optional<double> weight;  // kg
    std::optional<QString> email;
    std::optional<QString> nationalId;
    std::optional<qint64> ageYears;
    std::optional<qint64> ageMonths;
    std::optional<qint64> ageDays;
    std::optional<QString> activityLevel;
    std::optional<double> bmr;
    std::optional<QString> patientId;
    std::optional<QStringList> knownAllergies;
    std::optional<QStringList> chronicConditions;
    std::optional<QDateTime> dateOfBirth;
    std::optional<qint64> bloodPressureSystolic;
    std::optional<qint64> bloodPressureDiastolic;
    std::optional<qint64> pulse;
    std::optional<QString> occupation;
    std::optional<QString> referredBy;
    std::optional<QStringList> formerTempIds;

    // A synced record from a backend patient map; numbers and dates that do not read are
    // absent. Throws FormatError when "name" is not text or "known_allergies" /
    // "chronic_conditions" is not a list.
    static std::shared_ptr<SavedPatient> fromJson(const QJsonObject &json);
    // Every key (absent values as null) for uploads, conflicts and screens.
    QJsonObject toMap() const;
    // Compact form: absent values left out.
    QJsonObject toJson() const;

    // Whole years: from the date of birth, else the age parts, else the age text. None when
    // nothing tells the age: an unknown age is not 0, and does not make a child.
    std::optional<int> currentAgeYears() const { return currentAgeYearsAt(QDate::currentDate()); }
    std::optional<int> currentAgeYearsAt(const QDate &today) const;
    // Known to be under 18.
    bool isPediatric() const { return isPediatricAt(QDate::currentDate()); }
    bool isPediatricAt(const QDate &today) const;
    QString displayAge() const { return displayAgeAt(QDate::currentDate()); }
    QString displayAgeAt(const QDate &today) const;

    // Adds a temporary id (trimmed, own case) to formerTempIds unless it is there already
    // (compared trimmed and upper-cased); ignores anything that is not a temporary id.
    void rememberFormerTempId(const QString &candidate);
};

class SavedPatientAdapter final : public RecordAdapter<SavedPatient, record_type::kSavedPatient>
{
public:
    std::shared_ptr<SavedPatient> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const SavedPatient &value) const override;
};

} // namespace orvanta
