#include "models/clinical/titration_step.h"

#include <cmath>
#include <limits>

#include "models/json_reading.h"

namespace orvanta {

namespace {
constexpr const char *kRecord = "TitrationStep";
}

QJsonObject TitrationStep::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("stepNumber"), stepNumber);
    o.insert(QStringLiteral("dose"), dose);
    o.insert(QStringLiteral("frequency"), frequency);
    o.insert(QStringLiteral("duration"), duration);
    o.insert(QStringLiteral("condition"), condition);
    o.insert(QStringLiteral("dosageString"), dosageString);
    o.insert(QStringLiteral("durationBn"), json::toJson(durationBn));
    o.insert(QStringLiteral("conditionBn"), json::toJson(conditionBn));
    return o;
}

QString TitrationStep::toString() const
{
    return QStringLiteral("Step %1: %2 %3 x %4").arg(QString::number(stepNumber), dose, frequency, duration);
}

TitrationStep TitrationStep::fromJson(const QJsonObject &o)
{
    TitrationStep s;
    // Qt's JSON decoder stores 2.0 as the integer 2, so a whole real number cannot be told
    // from an integer here; a fraction or a value beyond int is refused.
    const double step = json::number(o, "stepNumber", 1, kRecord);
    if (step != std::trunc(step) || step < std::numeric_limits<int>::min()
        || step > std::numeric_limits<int>::max())
        json::throwWrongKind(kRecord, "stepNumber", "an integer");
    s.stepNumber = static_cast<int>(step);
    s.dose = json::text(o, "dose", QString(), kRecord);
    s.frequency = json::text(o, "frequency", QStringLiteral("OD"), kRecord);
    s.duration = json::text(o, "duration", QString(), kRecord);
    s.condition = json::text(o, "condition", QString(), kRecord);
    s.dosageString = json::text(o, "dosageString", QString(), kRecord);
    s.durationBn = json::optText(o, "durationBn", kRecord);
    s.conditionBn = json::optText(o, "conditionBn", kRecord);
    return s;
}

} // namespace orvanta
