#pragma once
// The safety data of a recommended drug; camelCase JSON.

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "models/cdss/allergy_cross_reactivity.h"
#include "models/cdss/drug_interaction.h"

namespace orvanta {

struct SafetyProfile
{
    QStringList absoluteContraindications{};
    QStringList relativeContraindications{};
    QList<DrugInteraction> interactions{};
    QString pregnancyCategory = QStringLiteral("C");
    QString pregnancyNote{};
    bool safeInBreastfeeding = false;
    QString lactationNote{};
    QStringList commonSideEffects{};
    QStringList seriousSideEffects{};
    std::optional<QString> blackBoxWarning{};
    QStringList baselineMonitoring{};
    QMap<QString, QString> ongoingMonitoring{};
    std::optional<QString> pediatricCaution{};
    std::optional<QString> geriatricCaution{};
    std::optional<QString> renalCaution{};
    std::optional<QString> hepaticCaution{};
    std::optional<QString> allergyClass{};
    std::optional<QList<AllergyCrossReactivity>> crossReactivity{};

    // All 18 keys; an absent cross-reactivity list as null.
    QJsonObject toJson() const;
    // Missing keys take the defaults above (an empty map gives the default profile); throws
    // FormatError on a value of the wrong kind.
    static SafetyProfile fromJson(const QJsonObject &json);

    bool operator==(const SafetyProfile &) const = default;
};

} // namespace orvanta
