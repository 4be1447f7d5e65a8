#include "services/prescription/prescription_template_actions.h"

#include "models/prescription/clinical_data_reconciler.h"
#include "services/database/database_links.h"
#include "services/prescription/prescription_template_service.h"
#include "services/prescription/prescription_workspace_state.h"

#include <QDebug>
#include <QJsonObject>

namespace orvanta {

namespace {

std::optional<QString> noneIfEmpty(const QString &text) { return text.isEmpty() ? std::nullopt : std::optional(text); }

std::optional<ClinicalEntryList> entries(const std::optional<PrescriptionTemplate::MapList> &maps)
{
    if (!maps)
        return std::nullopt;
    ClinicalEntryList out;
    for (const auto &m : *maps)
        out.append(m.toVariantMap());
    return out;
}

std::optional<PrescriptionTemplate::MapList> maps(const std::optional<ClinicalEntryList> &list)
{
    if (!list)
        return std::nullopt;
    PrescriptionTemplate::MapList out;
    for (const auto &m : *list)
        out.append(QJsonObject::fromVariantMap(m));
    return out;
}

QString joinedNames(const QStringList &names)
{
    QStringList kept;
    for (const auto &n : names)
        if (!n.isEmpty())
            kept.append(n);
    return kept.join(QLatin1Char('\n'));
}

ClinicalData clinicalOf(const PrescriptionTemplate &t)
{
    ClinicalData c;
    c.chiefComplaint = t.chiefComplaint.value_or(QString());
    c.history = t.history.value_or(QString());
    c.diagnosis = t.diagnosis.value_or(QString());
    c.investigation = t.investigation.value_or(QString());
    c.plan = t.plan.value_or(QString());
    c.treatmentPlan = t.treatmentPlan.value_or(QString());
    c.otNotes = t.operationNotes.value_or(QString());
    c.riskFactor = t.riskFactor.value_or(QString());
    c.chiefComplaintData = entries(t.chiefComplaintData);
    c.historyData = entries(t.historyData);
    c.investigationData = entries(t.investigationData);
    c.otNotesData = entries(t.operationNotesData);
    c.riskFactorData = entries(t.riskFactorData);
    if (t.examinationData)
        c.examinationData = t.examinationData->toVariantMap();
    if (t.diagnosisData)
        c.diagnosisData = *t.diagnosisData;
    if (c.diagnosis.isEmpty() && c.diagnosisData) {
        QStringList names;
        for (const auto &d : *c.diagnosisData)
            names.append(d.value(QStringLiteral("name")));
        c.diagnosis = joinedNames(names);
    }
    if (c.history.isEmpty() && c.historyData) {
        QStringList lines;
        for (const auto &h : *c.historyData) {
            const QString name = h.value(QStringLiteral("name")).toString();
            const QString value = h.value(QStringLiteral("value")).toString();
            lines.append(value.isEmpty() ? name : name + QStringLiteral(": ") + value);
        }
        c.history = joinedNames(lines);
    }
    if (c.chiefComplaint.isEmpty() && c.chiefComplaintData)
        c.chiefComplaint = ClinicalDataReconciler::formatChiefComplaintPreview(*c.chiefComplaintData);
    c.examination
        = ClinicalDataReconciler::resolveExaminationDisplay(t.examination.value_or(QString()), c.examinationData);
    return c;
}

} // namespace

PrescriptionTemplateActions::PrescriptionTemplateActions(Deps deps) : _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.templates, "PrescriptionTemplateActions", "the template store is required");
}

PrescriptionTemplateActions::Result PrescriptionTemplateActions::apply(PrescriptionWorkspaceState &state,
                                                                       const PrescriptionTemplate &t) const
{
    database_detail::startLogged(_deps.templates->incrementUsage(t.id),
                                 QStringLiteral("PrescriptionTemplateActions.apply:"));
    Result result{.ok = true, .message = QStringLiteral("✓ Template \"%1\" loaded").arg(t.name)};
    QList<Medicine> medicines;
    try {
        const qint64 stamp = _deps.clock().toMSecsSinceEpoch();
        int i = 0;
        for (const Medicine &m : t.getMedicines()) {
            Medicine line;
            line.id = QStringLiteral("%1_%2").arg(stamp).arg(i);
            line.type = m.type;
            line.name = m.name;
            line.genericName = m.genericName;
            line.composition = m.composition;
            line.schedules = m.schedules;
            line.dosage = m.dosage;
            line.duration = m.duration;
            line.advice = m.advice;
            line.route = m.route;
            line.specialInstructions = m.specialInstructions;
            line.quantity = m.quantity;
            line.frequency = m.frequency;
            line.interval = m.interval;
            line.tillNumber = m.tillNumber;
            line.tillUnit = m.tillUnit;
            line.combinedMedicines = m.combinedMedicines;
            for (auto &cm : line.combinedMedicines)
                cm.id = QStringLiteral("%1_%2_cm").arg(stamp).arg(i);
            medicines.append(line);
            ++i;
        }
    } catch (const std::exception &e) {
        medicines.clear();
        result.message
            = QStringLiteral("Warning: Some medicines could not be loaded (%1)").arg(QString::fromUtf8(e.what()));
    }
    state.setClinicalData(clinicalOf(t));
    state.setMedicines(medicines);
    state.setAdvice(t.adviceList);
    if (t.referralText && !t.referralText->isEmpty())
        state.setReferralSelections(ReferralSelection::fromLegacyReferralText(t.referralText));
    else
        state.setReferralSelections({});
    if (t.followUpItems && !t.followUpItems->isEmpty())
        state.setFollowUpItems(*t.followUpItems);
    if (const auto date = PrescriptionTemplateService::followUpDateFor(t.followUpInDays, _deps.clock()))
        state.setFollowUpDate(date, state.followUpDateString());
    return result;
}

void PrescriptionTemplateActions::captureOnto(PrescriptionTemplate &t, const PrescriptionWorkspaceState &state) const
{
    const ClinicalData &c = state.clinicalData();
    t.chiefComplaint = noneIfEmpty(c.chiefComplaint);
    t.examination = noneIfEmpty(c.examination);
    t.history = noneIfEmpty(c.history);
    t.diagnosis = noneIfEmpty(c.diagnosis);
    t.investigation = noneIfEmpty(c.investigation);
    t.plan = noneIfEmpty(c.plan);
    t.treatmentPlan = noneIfEmpty(c.treatmentPlan);
    t.riskFactor = noneIfEmpty(c.riskFactor);
    t.operationNotes = noneIfEmpty(c.otNotes);
    t.medicines.clear();
    for (const auto &m : state.medicines())
        t.medicines.append(m.toJson());
    t.adviceList = state.adviceLines();
    t.referralText = state.referralText();
    t.followUpInDays = PrescriptionTemplateService::followUpDaysFor(state.followUpDate(), _deps.clock());
    t.followUpItems = state.followUpItems().isEmpty() ? std::nullopt : std::optional(state.followUpItems());
    t.chiefComplaintData = maps(c.chiefComplaintData);
    t.examinationData
        = c.examinationData ? std::optional(QJsonObject::fromVariantMap(*c.examinationData)) : std::nullopt;
    t.historyData = maps(c.historyData);
    t.diagnosisData = c.diagnosisData;
    t.investigationData = maps(c.investigationData);
    t.riskFactorData = maps(c.riskFactorData);
    t.operationNotesData = maps(c.otNotesData);
}

PrescriptionTemplateActions::Result PrescriptionTemplateActions::findForUpdate(const QString &name) const
{
    auto found = _deps.templates->findExactByName(name.trimmed());
    if (!found)
        return {.message = kNoMatch};
    return {.ok = true, .existing = found};
}

QCoro::Task<PrescriptionTemplateActions::Result> PrescriptionTemplateActions::create(
    QPointer<PrescriptionWorkspaceState> state, QString name)
{
    name = name.trimmed();
    if (name.isEmpty())
        co_return Result{.message = kNameFirst};
    if (auto existing = _deps.templates->findExactByName(name))
        co_return Result{.existing = existing};
    if (!state)
        co_return Result{};
    PrescriptionTemplate captured;
    captureOnto(captured, *state);
    PrescriptionTemplate::PrescriptionData data{
        .name = name,
        .chiefComplaint = captured.chiefComplaint,
        .examination = captured.examination,
        .history = captured.history,
        .diagnosis = captured.diagnosis,
        .investigation = captured.investigation,
        .plan = captured.plan,
        .treatmentPlan = captured.treatmentPlan,
        .medicines = state->medicines(),
        .adviceList = captured.adviceList,
        .referralText = captured.referralText,
        .followUpItems = captured.followUpItems,
        .chiefComplaintData = captured.chiefComplaintData,
        .examinationData = captured.examinationData,
        .historyData = captured.historyData,
        .diagnosisData = captured.diagnosisData,
        .investigationData = captured.investigationData,
        .riskFactor = captured.riskFactor,
        .riskFactorData = captured.riskFactorData,
        .operationNotes = captured.operationNotes,
        .operationNotesData = captured.operationNotesData,
    };
    try {
        auto creating = _deps.templates->createTemplate(std::move(data), state->followUpDate());
        co_await creating;
    } catch (const std::exception &e) {
        co_return Result{.message = QStringLiteral("Error saving template: ") + QString::fromUtf8(e.what())};
    }
    co_return Result{.ok = true, .message = QStringLiteral("✓ Template \"%1\" saved").arg(name)};
}

QCoro::Task<PrescriptionTemplateActions::Result> PrescriptionTemplateActions::overwrite(
    QPointer<PrescriptionWorkspaceState> state, TemplatePtr t)
{
    if (!state || !t)
        co_return Result{};
    captureOnto(*t, *state);
    t->isSynced = false;
    try {
        auto updating = _deps.templates->updateTemplate(t);
        co_await updating;
    } catch (const std::exception &e) {
        co_return Result{.message = QStringLiteral("Error updating template: ") + QString::fromUtf8(e.what())};
    }
    co_return Result{.ok = true, .message = QStringLiteral("✓ Template \"%1\" updated").arg(t->name)};
}

QCoro::Task<PrescriptionTemplateActions::Result> PrescriptionTemplateActions::remove(TemplatePtr t)
{
    if (!t)
        co_return Result{};
    try {
        auto deleting = _deps.templates->deleteTemplate(t->id);
        co_await deleting;
    } catch (const std::exception &e) {
        co_return Result{.message = QString::fromUtf8(e.what())};
    }
    co_return Result{.ok = true, .message = QStringLiteral("Template deleted")};
}

} // namespace orvanta
