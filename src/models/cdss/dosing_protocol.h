#pragma once
// How to start, titrate, maintain and stop a drug; camelCase JSON.

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "models/clinical/titration_step.h"

namespace orvanta {

struct DosingProtocol
{
    using TextMap = QMap<QString, QString>;

    QString initialDose{};
    QString initialFrequency = QStringLiteral("OD");
    QString initialDuration{};
    QString initialDosageString{};
    std::optional<QString> loadingDose{};
    std::optional<QList<TitrationStep>> titrationSteps{};
    std::optional<QString> titrationInstructions{};
    QString maintenanceDose{};
    QString maintenanceFrequency{};
    QString maintenanceDuration{};
    std::optional<QString> maintenanceDosageString{};
    QString terminationCriteria{};
    QString terminationNumber{};
    QString terminationUnit{};
    std::optional<QString> taperProtocol{};
    bool requiresTaper = false;
    QString route = QStringLiteral("PO");
    QString timingAdvice{};
    QString timingAdviceBn{};
    std::optional<QString> interval{};
    std::optional<QString> intervalBn{};
    std::optional<TextMap> renalAdjustment{};
    std::optional<TextMap> hepaticAdjustment{};
    std::optional<QString> pediatricDosing{};
    std::optional<QString> geriatricDosing{};
    std::optional<QString> obeseDosing{};
    std::optional<QStringList> monitoringBaseline{};
    std::optional<TextMap> monitoringOngoing{};

    // The protocol of a recommendation whose JSON has none: as read from an empty map, except
    // that the initial dosage string is "1+0+0".
    static DosingProtocol defaultProtocol();

    // All 28 keys; absent values as null.
    QJsonObject toJson() const;
    // Missing keys take the defaults above; throws FormatError on a value of the wrong kind.
    static DosingProtocol fromJson(const QJsonObject &json);

    // "DosingProtocol(<initial dose> <initial frequency> x <initial duration>)"
    QString toString() const;

    bool operator==(const DosingProtocol &) const = default;
};

} // namespace orvanta
