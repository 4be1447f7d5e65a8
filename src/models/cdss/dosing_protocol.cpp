#include "models/cdss/dosing_protocol.h"

#include <QJsonArray>

#include "models/json_reading.h"

namespace orvanta {

namespace {
constexpr const char *kRecord = "DosingProtocol";
}

DosingProtocol DosingProtocol::defaultProtocol()
{
    DosingProtocol p;
    p.initialDosageString = QStringLiteral("1+0+0");
    return p;
}

QJsonObject DosingProtocol::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("initialDose"), initialDose);
    o.insert(QStringLiteral("initialFrequency"), initialFrequency);
    o.insert(QStringLiteral("initialDuration"), initialDuration);
    o.insert(QStringLiteral("initialDosageString"), initialDosageString);
    o.insert(QStringLiteral("loadingDose"), json::toJson(loadingDose));
    if (titrationSteps) {
        QJsonArray steps;
        for (const TitrationStep &s : *titrationSteps)
            steps.append(s.toJson());
        o.insert(QStringLiteral("titrationSteps"), steps);
    } else {
        o.insert(QStringLiteral("titrationSteps"), QJsonValue::Null);
    }
    o.insert(QStringLiteral("titrationInstructions"), json::toJson(titrationInstructions));
    o.insert(QStringLiteral("maintenanceDose"), maintenanceDose);
    o.insert(QStringLiteral("maintenanceFrequency"), maintenanceFrequency);
    o.insert(QStringLiteral("maintenanceDuration"), maintenanceDuration);
    o.insert(QStringLiteral("maintenanceDosageString"), json::toJson(maintenanceDosageString));
    o.insert(QStringLiteral("terminationCriteria"), terminationCriteria);
    o.insert(QStringLiteral("terminationNumber"), terminationNumber);
    o.insert(QStringLiteral("terminationUnit"), terminationUnit);
    o.insert(QStringLiteral("taperProtocol"), json::toJson(taperProtocol));
    o.insert(QStringLiteral("requiresTaper"), requiresTaper);
    o.insert(QStringLiteral("route"), route);
    o.insert(QStringLiteral("timingAdvice"), timingAdvice);
    o.insert(QStringLiteral("timingAdviceBn"), timingAdviceBn);
    o.insert(QStringLiteral("interval"), json::toJson(interval));
    o.insert(QStringLiteral("intervalBn"), json::toJson(intervalBn));
    o.insert(QStringLiteral("renalAdjustment"), json::toJson(renalAdjustment));
    o.insert(QStringLiteral("hepaticAdjustment"), json::toJson(hepaticAdjustment));
    o.insert(QStringLiteral("pediatricDosing"), json::toJson(pediatricDosing));
    o.insert(QStringLiteral("geriatricDosing"), json::toJson(geriatricDosing));
    o.insert(QStringLiteral("obeseDosing"), json::toJson(obeseDosing));
    o.insert(QStringLiteral("monitoringBaseline"), json::toJson(monitoringBaseline));
    o.insert(QStringLiteral("monitoringOngoing"), json::toJson(monitoringOngoing));
    return o;
}

DosingProtocol DosingProtocol::fromJson(const QJsonObject &o)
{
    DosingProtocol p;
    p.initialDose = json::text(o, "initialDose", QString(), kRecord);
    p.initialFrequency = json::text(o, "initialFrequency", QStringLiteral("OD"), kRecord);
    p.initialDuration = json::text(o, "initialDuration", QString(), kRecord);
    p.initialDosageString = json::text(o, "initialDosageString", QString(), kRecord);
    p.loadingDose = json::optText(o, "loadingDose", kRecord);
    if (const auto steps = json::optObjectList(o, "titrationSteps", kRecord)) {
        QList<TitrationStep> list;
        list.reserve(steps->size());
        for (const QJsonObject &s : *steps)
            list.append(TitrationStep::fromJson(s));
        p.titrationSteps = list;
    }
    p.titrationInstructions = json::optText(o, "titrationInstructions", kRecord);
    p.maintenanceDose = json::text(o, "maintenanceDose", QString(), kRecord);
    p.maintenanceFrequency = json::text(o, "maintenanceFrequency", QString(), kRecord);
    p.maintenanceDuration = json::text(o, "maintenanceDuration", QString(), kRecord);
    p.maintenanceDosageString = json::optText(o, "maintenanceDosageString", kRecord);
    p.terminationCriteria = json::text(o, "terminationCriteria", QString(), kRecord);
    p.terminationNumber = json::text(o, "terminationNumber", QString(), kRecord);
    p.terminationUnit = json::text(o, "terminationUnit", QString(), kRecord);
    p.taperProtocol = json::optText(o, "taperProtocol", kRecord);
    p.requiresTaper = json::boolean(o, "requiresTaper", false, kRecord);
    p.route = json::text(o, "route", QStringLiteral("PO"), kRecord);
    p.timingAdvice = json::text(o, "timingAdvice", QString(), kRecord);
    p.timingAdviceBn = json::text(o, "timingAdviceBn", QString(), kRecord);
    p.interval = json::optText(o, "interval", kRecord);
    p.intervalBn = json::optText(o, "intervalBn", kRecord);
    p.renalAdjustment = json::optTextMap(o, "renalAdjustment", kRecord);
    p.hepaticAdjustment = json::optTextMap(o, "hepaticAdjustment", kRecord);
    p.pediatricDosing = json::optText(o, "pediatricDosing", kRecord);
    p.geriatricDosing = json::optText(o, "geriatricDosing", kRecord);
    p.obeseDosing = json::optText(o, "obeseDosing", kRecord);
    p.monitoringBaseline = json::optTextList(o, "monitoringBaseline", kRecord);
    p.monitoringOngoing = json::optTextMap(o, "monitoringOngoing", kRecord);
    return p;
}

QString DosingProtocol::toString() const
{
    return QStringLiteral("DosingProtocol(") + initialDose + QLatin1Char(' ') + initialFrequency
        + QStringLiteral(" x ") + initialDuration + QLatin1Char(')');
}

} // namespace orvanta
