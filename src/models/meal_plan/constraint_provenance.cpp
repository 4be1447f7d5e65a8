#include "models/meal_plan/constraint_provenance.h"

namespace orvanta {

QString constraintSourceName(ConstraintSource source)
{
    switch (source) {
    case ConstraintSource::base:
        return QStringLiteral("base");
    case ConstraintSource::modifier:
        return QStringLiteral("modifier");
    case ConstraintSource::lab:
        return QStringLiteral("lab");
    case ConstraintSource::manual:
        return QStringLiteral("manual");
    }
    return QStringLiteral("base");
}

QJsonObject ConstraintProvenance::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("domain"), domain);
    o.insert(QStringLiteral("value_text"), valueText);
    o.insert(QStringLiteral("source"), constraintSourceName(source));
    o.insert(QStringLiteral("source_id"), sourceId);
    o.insert(QStringLiteral("human_en"), humanEn);
    if (!humanBn.isEmpty())
        o.insert(QStringLiteral("human_bn"), humanBn);
    if (guidelineRef)
        o.insert(QStringLiteral("guideline_ref"), *guidelineRef);
    o.insert(QStringLiteral("binding"), binding);
    if (labValue)
        o.insert(QStringLiteral("lab_value"), *labValue);
    if (labDate)
        o.insert(QStringLiteral("lab_date"), labDate->toString(Qt::ISODateWithMs));
    return o;
}

QJsonObject ConstraintConflict::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("domain"), domain);
    o.insert(QStringLiteral("winner"), winner);
    o.insert(QStringLiteral("loser"), loser);
    o.insert(QStringLiteral("winner_value"), winnerValue);
    o.insert(QStringLiteral("loser_value"), loserValue);
    o.insert(QStringLiteral("explanation_en"), explanationEn);
    if (!explanationBn.isEmpty())
        o.insert(QStringLiteral("explanation_bn"), explanationBn);
    o.insert(QStringLiteral("requires_ack"), true);
    return o;
}

} // namespace orvanta
