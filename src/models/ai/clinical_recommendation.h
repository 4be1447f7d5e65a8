#pragma once
// The structured answer of the clinical AI pipeline and the specialty AI tools, read from the
// model's free-text reply. The model is asked for one JSON object; the reply may wrap it in a
// fenced block, surround it with prose or leave trailing commas, so the reader first finds the
// object and then reads it tolerantly: wrong-shaped lists become empty lists, but a value of
// the wrong kind where text or a number is expected rejects the whole answer, so a card never
// shows half of a damaged answer.
//
// These records live in memory only (no adapter, no JSON writer); they are rebuilt from the
// stored reply text when needed. Every record is a value: copies share their lists.
//
// TitrationStep and InvestigationRecommendation here are not the decision-support records of
// the same names in models/clinical; the two pairs never convert into each other.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace orvanta::clinical_recommendation {

struct Differential
{
    QString condition{""};
    QString likelihood{"moderate"};
    QStringList supporting{};
    QStringList against{};
};

struct RecommendedAction
{
    int order = 1;
    QString action{""};
    std::optional<QString> rationale{};
    QString urgency{"this_visit"};
};

struct DrugDuration
{
    QString value{""};
    QString unit{"days"};
};

struct TitrationStep
{
    std::optional<int> week{};
    QString dose{""};
    std::optional<QString> criteriaToAdvance{};
};

struct MonitoringParameter
{
    QString parameter{""};
    QString frequency{""};
    std::optional<QString> targetRange{};
    std::optional<QString> actionIfOut{};
};

struct DrugRecommendation
{
    QString generic{""};
    QStringList brandOptions{};
    std::optional<QString> strength{};
    std::optional<QString> dosageForm{};
    std::optional<QString> route{};
    std::optional<QString> dosePerAdmin{};
    std::optional<QString> frequency{};
    std::optional<DrugDuration> duration{};
    QList<TitrationStep> titration{};
    QStringList terminationCriteria{};
    QStringList contraindications{};
    QStringList currentMedInteractions{};
    QList<MonitoringParameter> monitoring{};

    // The generic name, then one space and the strength when a strength is given (an empty
    // strength still adds the space).
    QString displayName() const;
    // The markdown block inserted into the prescription for this drug: bold name, then the
    // form, route, dose, frequency, duration, titration and stop lines that apply, joined by
    // line feeds, without a trailing line feed. A titration step without a week shows "?".
    QString toInsertText() const;
};

struct InvestigationRecommendation
{
    QString name{""};
    QString urgency{"this_visit"};
    std::optional<QString> rationale{};
};

struct FollowUpPlan
{
    std::optional<int> firstVisitDays{};
    std::optional<QString> subsequentInterval{};
};

struct RedFlag
{
    QString symptom{""};
    QString urgency{"24h"};
};

struct PatientEducationPoint
{
    QString topic{""};
    QString keyMessage{""};
};

struct GuidelineReference
{
    QString guideline{""};
    std::optional<int> year{};
    std::optional<QString> section{};
};

class ClinicalRecommendation
{
public:
    std::optional<QString> summary{};
    std::optional<double> confidence{};
    std::optional<QString> source{};
    QList<Differential> differentials{};
    QList<RecommendedAction> recommendedActions{};
    QList<DrugRecommendation> drugs{};
    QList<InvestigationRecommendation> investigations{};
    std::optional<FollowUpPlan> followUp{};
    QList<RedFlag> redFlags{};
    QList<PatientEducationPoint> patientEducation{};
    QList<GuidelineReference> references{};

    // The recommendation in a model reply, or nothing for any failure. Logs nothing.
    static std::optional<ClinicalRecommendation> tryParse(const QString &reply);
    // The same reading, but a failure throws FormatError saying what was wrong: no JSON
    // object in the reply, invalid JSON (with the decoder's message and offset), or which
    // record and key held a value of the wrong kind. The message never quotes the reply.
    static ClinicalRecommendation parse(const QString &reply);

    // No summary (an empty one counts as given) and no actions, drugs or investigations.
    bool isEmpty() const;
    ClinicalRecommendation copyWithSource(const QString &source) const;
    // Whether an answer is deep enough to show as a management plan: non-empty, a trimmed
    // summary of at least 30 characters, at least 3 actions, 1 drug, 3 education points,
    // 2 investigations and 1 reference, and some drug with a monitoring parameter.
    static bool passesManagementDepth(const std::optional<ClinicalRecommendation> &recommendation);

private:
    // The text of the first JSON object in a reply: a fenced block whose body starts with "{",
    // else the whole reply when it starts with "{", else the first balanced object found by a
    // brace scan that skips braces inside strings.
    static std::optional<QString> _extractJson(const QString &reply);
};

} // namespace orvanta::clinical_recommendation
