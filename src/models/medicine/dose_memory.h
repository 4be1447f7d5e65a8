#pragma once
// One remembered dose of a medicine: the dose text, its advice line, the structured dose
// schedules, how often it was used and whether it is the medicine's default. A plain
// value: a change is a changed copy.
//
// Map form (toMap / fromMap): "medicineId", "medicineName", "dosage", "advice", "savedAt"
// (ISO-8601 of the time as held), "isDefault", "formType", "usageCount"; "scheduleData" only
// when not empty; "source" only when not empty.

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

class DoseMemory
{
public:
    static inline const QString kSourceDoctor = QStringLiteral("doctor");
    static inline const QString kSourceDerived = QStringLiteral("derived");

    QString medicineId;
    QString medicineName;
    QString dosage;
    QString advice;
    QDateTime savedAt;
    bool isDefault = false;
    QString formType;
    int usageCount = 0;
    // The JSON maps of the dose phases; may be empty.
    QList<QJsonObject> scheduleData;
    // Empty for doses the editor saved; "doctor" for a chosen default; "derived" for one
    // the backend derived from the doctor's prescribing.
    QString source;

    QJsonObject toMap() const;
    // Missing texts read empty, a missing or unreadable "savedAt" as `now`, a missing
    // "isDefault" false and "usageCount" 0; "scheduleData" keeps its non-empty maps. Throws
    // FormatError when a present field has the wrong kind.
    static DoseMemory fromMap(const QJsonObject &map, const QDateTime &now = QDateTime::currentDateTime());

    bool hasScheduleData() const { return !scheduleData.isEmpty(); }
    bool isDerived() const { return source == kSourceDerived; }
    // The dosage when it says something; else the formatted schedules; else the dosage.
    QString displayDosage() const;
    // Nothing worth offering: no readable schedule and no dose beyond a bracketed duration.
    bool isLowValueEntry() const;
    // "<medicineId>|<dosage>|<advice>|<savedAt in ms>": drops repeats gathered from
    // several keys.
    QString identity() const;

    // The schedules in their printed Bangla wording, lines joined with ", "; the form type
    // gives the schedule type of a map without one. Empty for no maps or on any failure.
    static QString formatScheduleDataForDisplay(const QList<QJsonObject> &scheduleData, const QString &formType);
    // One parenthesised group and nothing else ("(৭ দিন)").
    static bool isDurationOnlyFragment(const QString &text);

    // Ranking order: defaults first, then more used, then newer.
    static bool ranksBefore(const DoseMemory &a, const DoseMemory &b);

    bool operator==(const DoseMemory &) const = default;
};

} // namespace orvanta
