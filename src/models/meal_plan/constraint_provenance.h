#pragma once
// Where one resolved nutrition constraint came from, and the conflicts settled while the
// constraints were merged. Both are written into a constraint set's JSON, which the planner
// screens compare as text, so the writers must give the same text for equal values.

#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace orvanta {

enum class ConstraintSource { base, modifier, lab, manual };

// "base", "modifier", "lab" or "manual".
QString constraintSourceName(ConstraintSource source);

struct ConstraintProvenance
{
    QString domain {};
    QString valueText {};
    ConstraintSource source = ConstraintSource::base;
    QString sourceId {};
    QString humanEn {};
    QString humanBn {};
    std::optional<QString> guidelineRef {};
    bool binding = false;
    std::optional<double> labValue {};
    std::optional<QDateTime> labDate {};

    // "human_bn" only when not empty; "guideline_ref", "lab_value", "lab_date" only when set.
    QJsonObject toJson() const;
};

struct ConstraintConflict
{
    QString domain {};
    QString winner {};
    QString loser {};
    QString winnerValue {};
    QString loserValue {};
    QString explanationEn {};
    QString explanationBn {};

    // A settled conflict is always shown to the doctor: "requires_ack" is always true.
    QJsonObject toJson() const;
};

} // namespace orvanta
