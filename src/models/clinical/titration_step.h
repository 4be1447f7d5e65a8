#pragma once
// One step of a dosing protocol's titration in the decision-support data; camelCase JSON.
// Not the titration step of an AI clinical recommendation (models/ai), which has other fields.

#include <optional>

#include <QJsonObject>
#include <QString>

namespace orvanta {

struct TitrationStep
{
    int stepNumber = 1;
    QString dose{};
    QString frequency = QStringLiteral("OD");
    QString duration{};
    QString condition{};
    QString dosageString{};
    std::optional<QString> durationBn{};
    std::optional<QString> conditionBn{};

    // Every field under its key; absent Bangla texts are written as null.
    QJsonObject toJson() const;
    // Missing or null keys take the defaults above; throws FormatError on a value of the wrong
    // kind, a "stepNumber" with a fraction among them.
    static TitrationStep fromJson(const QJsonObject &json);

    // "Step <n>: <dose> <frequency> x <duration>", every separator kept when texts are empty.
    QString toString() const;

    bool operator==(const TitrationStep &) const = default;
};

} // namespace orvanta
