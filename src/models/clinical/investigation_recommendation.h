#pragma once
// An investigation recommended with a drug or by the AI; camelCase JSON.

#include <optional>

#include <QJsonObject>
#include <QString>

namespace orvanta {

struct InvestigationRecommendation
{
    QString name{};
    QString loincCode{};
    QString rationale{};
    QString timing{};
    QString priority = QStringLiteral("Recommended");
    std::optional<QString> targetValue{};

    QJsonObject toJson() const;
    // Missing keys take the defaults above; throws FormatError on a value of the wrong kind.
    static InvestigationRecommendation fromJson(const QJsonObject &json);

    bool operator==(const InvestigationRecommendation &) const = default;
};

} // namespace orvanta
