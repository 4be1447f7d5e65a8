#pragma once
// One interaction listed in a drug's safety profile; camelCase JSON.

#include <optional>

#include <QJsonObject>
#include <QString>

namespace orvanta {

namespace cdss {

// The four-level severity scale of the decision-support drug database, most severe first.
// Distinct from the interaction engines' own scale, hence its namespace.
enum class InteractionSeverity { contraindicated, major, moderate, minor };

} // namespace cdss

struct DrugInteraction
{
    QString drug{};
    QString severity = QStringLiteral("MODERATE");
    QString mechanism{};
    QString effect{};
    QString recommendation{};
    std::optional<QString> reference{};
    std::optional<QString> alternativeDrug{};

    // The severity text, upper-cased, on the four-level scale; unknown words are moderate.
    cdss::InteractionSeverity severityEnum() const;

    QJsonObject toJson() const;
    // Missing keys take the defaults above; throws FormatError on a value of the wrong kind.
    static DrugInteraction fromJson(const QJsonObject &json);

    // "<drug> (<severity>): <effect>"
    QString toString() const;

    bool operator==(const DrugInteraction &) const = default;
};

} // namespace orvanta
