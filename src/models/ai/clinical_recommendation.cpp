#include "models/ai/clinical_recommendation.h"

#include <cmath>
#include <functional>
#include <limits>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

#include "models/json_error.h"
#include "models/json_reading.h"

namespace orvanta::clinical_recommendation {

namespace {

// Integer fields take any JSON number and drop the fraction; out-of-range values are
// clamped rather than left to an undefined conversion.
std::optional<int> _optInt(const QJsonObject &o, const char *key, const char *record)
{
    if (json::isMissing(o, key))
        return std::nullopt;
    const double d = std::trunc(json::number(o, key, 0, record));
    if (d >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (d <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(d);
}

// A key the records do not keep, but whose kind still decides whether the answer is usable.
void _checkText(const QJsonObject &o, const char *key, const char *record)
{
    json::optText(o, key, record);
}

template<typename T>
QList<T> _list(const QJsonValue &v, const std::function<T(const QJsonObject &)> &read)
{
    QList<T> out;
    if (!v.isArray())
        return out;
    for (const QJsonValue &item : v.toArray()) {
        if (item.isObject())
            out.append(read(item.toObject()));
    }
    return out;
}

QStringList _strList(const QJsonValue &v)
{
    QStringList out;
    if (!v.isArray())
        return out;
    for (const QJsonValue &item : v.toArray()) {
        if (item.isString())
            out.append(item.toString());
    }
    return out;
}

QJsonValue _at(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key));
}

Differential _differential(const QJsonObject &o)
{
    constexpr const char *r = "Differential";
    Differential d;
    d.condition = json::text(o, "condition", QStringLiteral(""), r);
    d.likelihood = json::text(o, "likelihood", QStringLiteral("moderate"), r);
    d.supporting = _strList(_at(o, "supporting"));
    d.against = _strList(_at(o, "against"));
    return d;
}

RecommendedAction _action(const QJsonObject &o)
{
    constexpr const char *r = "RecommendedAction";
    RecommendedAction a;
    a.order = _optInt(o, "order", r).value_or(1);
    a.action = json::text(o, "action", QStringLiteral(""), r);
    a.rationale = json::optText(o, "rationale", r);
    a.urgency = json::text(o, "urgency", QStringLiteral("this_visit"), r);
    return a;
}

DrugDuration _duration(const QJsonObject &o)
{
    constexpr const char *r = "DrugDuration";
    DrugDuration d;
    d.value = json::text(o, "value", QStringLiteral(""), r);
    d.unit = json::text(o, "unit", QStringLiteral("days"), r);
    _checkText(o, "reason", r);
    return d;
}

TitrationStep _titration(const QJsonObject &o)
{
    constexpr const char *r = "TitrationStep";
    TitrationStep s;
    s.week = _optInt(o, "week", r);
    s.dose = json::text(o, "dose", QStringLiteral(""), r);
    s.criteriaToAdvance = json::optText(o, "criteria_to_advance", r);
    return s;
}

MonitoringParameter _monitoring(const QJsonObject &o)
{
    constexpr const char *r = "MonitoringParameter";
    MonitoringParameter m;
    m.parameter = json::text(o, "parameter", QStringLiteral(""), r);
    m.frequency = json::text(o, "frequency", QStringLiteral(""), r);
    m.targetRange = json::optText(o, "target_range", r);
    m.actionIfOut = json::optText(o, "action_if_out", r);
    return m;
}

DrugRecommendation _drug(const QJsonObject &o)
{
    constexpr const char *r = "DrugRecommendation";
    DrugRecommendation d;
    d.generic = json::text(o, "generic", QStringLiteral(""), r);
    d.brandOptions = _strList(_at(o, "brand_options"));
    d.strength = json::optText(o, "strength", r);
    d.dosageForm = json::optText(o, "dosage_form", r);
    d.route = json::optText(o, "route", r);
    d.dosePerAdmin = json::optText(o, "dose_per_admin", r);
    d.frequency = json::optText(o, "frequency", r);
    if (const QJsonValue v = _at(o, "duration"); v.isObject())
        d.duration = _duration(v.toObject());
    d.titration = _list<TitrationStep>(_at(o, "titration"), _titration);
    d.terminationCriteria = _strList(_at(o, "termination_criteria"));
    d.contraindications = _strList(_at(o, "contraindications"));
    d.currentMedInteractions = _strList(_at(o, "current_med_interactions"));
    d.monitoring = _list<MonitoringParameter>(_at(o, "monitoring"), _monitoring);
    for (const char *key : {"max_daily_dose", "pregnancy_category", "renal_adjustment", "hepatic_adjustment",
                            "cost_bdt_estimate"})
        _checkText(o, key, r);
    return d;
}

InvestigationRecommendation _investigation(const QJsonObject &o)
{
    constexpr const char *r = "InvestigationRecommendation";
    InvestigationRecommendation i;
    i.name = json::text(o, "name", QStringLiteral(""), r);
    i.urgency = json::text(o, "urgency", QStringLiteral("this_visit"), r);
    i.rationale = json::optText(o, "rationale", r);
    _checkText(o, "expected_findings", r);
    _checkText(o, "loinc", r);
    return i;
}

FollowUpPlan _followUp(const QJsonObject &o)
{
    constexpr const char *r = "FollowUpPlan";
    FollowUpPlan f;
    f.firstVisitDays = _optInt(o, "first_visit_days", r);
    f.subsequentInterval = json::optText(o, "subsequent_interval", r);
    // "what_to_assess" and "targets" are read as text lists and dropped: any value is fine.
    return f;
}

RedFlag _redFlag(const QJsonObject &o)
{
    constexpr const char *r = "RedFlag";
    RedFlag f;
    f.symptom = json::text(o, "symptom", QStringLiteral(""), r);
    f.urgency = json::text(o, "urgency", QStringLiteral("24h"), r);
    _checkText(o, "action", r);
    return f;
}

PatientEducationPoint _education(const QJsonObject &o)
{
    constexpr const char *r = "PatientEducationPoint";
    PatientEducationPoint p;
    p.topic = json::text(o, "topic", QStringLiteral(""), r);
    p.keyMessage = json::text(o, "key_message", QStringLiteral(""), r);
    return p;
}

GuidelineReference _reference(const QJsonObject &o)
{
    constexpr const char *r = "GuidelineReference";
    GuidelineReference g;
    g.guideline = json::text(o, "guideline", QStringLiteral(""), r);
    g.year = _optInt(o, "year", r);
    g.section = json::optText(o, "section", r);
    return g;
}

ClinicalRecommendation _recommendation(const QJsonObject &o)
{
    constexpr const char *r = "ClinicalRecommendation";
    ClinicalRecommendation c;
    c.summary = json::optText(o, "summary", r);
    if (!json::isMissing(o, "confidence"))
        c.confidence = json::number(o, "confidence", 0, r);
    c.source = json::optText(o, "source", r);
    c.differentials = _list<Differential>(_at(o, "differentials"), _differential);
    c.recommendedActions = _list<RecommendedAction>(_at(o, "recommended_actions"), _action);
    c.drugs = _list<DrugRecommendation>(_at(o, "drugs"), _drug);
    c.investigations = _list<InvestigationRecommendation>(_at(o, "investigations"), _investigation);
    if (const QJsonValue v = _at(o, "follow_up"); v.isObject())
        c.followUp = _followUp(v.toObject());
    c.redFlags = _list<RedFlag>(_at(o, "red_flags"), _redFlag);
    c.patientEducation = _list<PatientEducationPoint>(_at(o, "patient_education"), _education);
    c.references = _list<GuidelineReference>(_at(o, "references"), _reference);
    return c;
}

// Models often leave a comma before a closing bracket; strict JSON refuses it. Such a comma
// can never be meaningful, so it is dropped (outside strings only).
QString _withoutTrailingCommas(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool inString = false;
    bool escape = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inString) {
            if (escape)
                escape = false;
            else if (c == u'\\')
                escape = true;
            else if (c == u'"')
                inString = false;
        } else if (c == u'"') {
            inString = true;
        } else if (c == u',') {
            qsizetype j = i + 1;
            while (j < text.size() && text.at(j).isSpace())
                ++j;
            if (j < text.size() && (text.at(j) == u'}' || text.at(j) == u']'))
                continue;
        }
        out.append(c);
    }
    return out;
}

} // namespace

QString DrugRecommendation::displayName() const
{
    return strength ? generic + u' ' + *strength : generic;
}

QString DrugRecommendation::toInsertText() const
{
    QStringList lines{QStringLiteral("**") + displayName() + QStringLiteral("**")};
    if (dosageForm)
        lines.append(QStringLiteral("Form: ") + *dosageForm);
    if (route)
        lines.append(QStringLiteral("Route: ") + *route);
    if (dosePerAdmin)
        lines.append(QStringLiteral("Dose: ") + *dosePerAdmin);
    if (frequency)
        lines.append(QStringLiteral("Frequency: ") + *frequency);
    if (duration)
        lines.append(QStringLiteral("Duration: ") + duration->value + u' ' + duration->unit);
    if (!titration.isEmpty()) {
        lines.append(QStringLiteral("Titration:"));
        for (const TitrationStep &s : titration)
            lines.append(QStringLiteral("  Week %1: %2")
                             .arg(s.week ? QString::number(*s.week) : QStringLiteral("?"), s.dose));
    }
    if (!terminationCriteria.isEmpty())
        lines.append(QStringLiteral("Stop when: ") + terminationCriteria.join(QStringLiteral("; ")));
    return lines.join(u'\n').trimmed();
}

std::optional<QString> ClinicalRecommendation::_extractJson(const QString &reply)
{
    const QString text = reply.trimmed();

    static const QRegularExpression fence(QStringLiteral("```(?:json)?\\s*([\\s\\S]+?)\\s*```"));
    for (auto it = fence.globalMatch(text); it.hasNext();) {
        const QString body = it.next().captured(1).trimmed();
        if (body.startsWith(u'{'))
            return body;
    }

    if (text.startsWith(u'{'))
        return text;

    const qsizetype start = text.indexOf(u'{');
    if (start < 0)
        return std::nullopt;
    int depth = 0;
    bool inString = false;
    bool escape = false;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (escape) {
            escape = false;
            continue;
        }
        if (c == u'\\' && inString) {
            escape = true;
            continue;
        }
        if (c == u'"') {
            inString = !inString;
            continue;
        }
        if (inString)
            continue;
        if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            if (depth == 1)
                return text.mid(start, i - start + 1);
            --depth;
        }
    }
    return std::nullopt;
}

ClinicalRecommendation ClinicalRecommendation::parse(const QString &reply)
{
    const std::optional<QString> extracted = _extractJson(reply);
    if (!extracted)
        throw FormatError(QStringLiteral("ClinicalRecommendation.parse: no JSON object found in the reply"));

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(_withoutTrailingCommas(*extracted).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw FormatError(QStringLiteral("ClinicalRecommendation.parse: invalid JSON (%1 at offset %2)")
                              .arg(error.errorString())
                              .arg(error.offset));
    if (!doc.isObject())
        throw FormatError(QStringLiteral("ClinicalRecommendation.parse: the answer is not a JSON object"));
    return _recommendation(doc.object());
}

std::optional<ClinicalRecommendation> ClinicalRecommendation::tryParse(const QString &reply)
{
    try {
        return parse(reply);
    } catch (const FormatError &) {
        return std::nullopt;
    }
}

bool ClinicalRecommendation::isEmpty() const
{
    return !summary && recommendedActions.isEmpty() && drugs.isEmpty() && investigations.isEmpty();
}

ClinicalRecommendation ClinicalRecommendation::copyWithSource(const QString &newSource) const
{
    ClinicalRecommendation copy = *this;
    copy.source = newSource;
    return copy;
}

bool ClinicalRecommendation::passesManagementDepth(const std::optional<ClinicalRecommendation> &rec)
{
    if (!rec || rec->isEmpty())
        return false;
    if (rec->summary.value_or(QString()).trimmed().size() < 30)
        return false;
    if (rec->recommendedActions.size() < 3 || rec->drugs.isEmpty() || rec->patientEducation.size() < 3
        || rec->investigations.size() < 2 || rec->references.isEmpty())
        return false;
    for (const DrugRecommendation &d : rec->drugs) {
        if (!d.monitoring.isEmpty())
            return true;
    }
    return false;
}

} // namespace orvanta::clinical_recommendation
