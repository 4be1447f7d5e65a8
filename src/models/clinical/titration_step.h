#pragma once
// One step of a dosing protocol's titration; camelCase JSON.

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

    QJsonObject toJson() const;
    // Missing keys take the defaults above; throws FormatError on a value of the wrong kind.
    static TitrationStep fromJson(const QJsonObject &json);

    bool operator==(const TitrationStep &) const = default;
};

} // namespace orvanta
