#include "services/prescription/workspace_document_handoff.h"

#include "services/clinical/patient_document_context.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/prescription/workspace_tool_launch.h"

namespace orvanta {

namespace wtl = workspace_tool_launch;

namespace {

std::optional<QString> unlessEmpty(const QString &text) { return text.isEmpty() ? std::nullopt : std::optional(text); }

} // namespace

WorkspaceDocumentHandoff::WorkspaceDocumentHandoff(Deps deps)
    : _deps(std::move(deps)), _binding(_deps.state, QStringLiteral("WorkspaceDocumentHandoff"))
{}

std::shared_ptr<const UserModel> WorkspaceDocumentHandoff::_doctor() const
{
    return _deps.doctor ? _deps.doctor() : nullptr;
}

DocumentLaunch<MedicalCertificateSeed> WorkspaceDocumentHandoff::certificate() const
{
    const auto &state = _deps.state;
    const auto user = _doctor();
    const QString doctorName = user ? user->name.trimmed() : QString();
    if (auto refusal = wtl::certificateRefusal(state, doctorName))
        return {refusal, std::nullopt};
    const auto &p = state.patientInfo();
    MedicalCertificateSeed seed;
    seed.patientName = p.name();
    seed.patientId = p.patientId().trimmed();
    seed.age = unlessEmpty(p.age());
    seed.gender = unlessEmpty(p.gender());
    seed.doctorName = user->name;
    seed.doctorRegistration = user->registrationNumber;
    seed.doctorAddress = user->address;
    seed.diagnosis = wtl::certificateDiagnosis(state.clinicalData());
    seed.bangla = _deps.banglaTyping && _deps.banglaTyping();
    seed.vitals = patient_document_context::extractVitals(state.clinicalData());
    return {std::nullopt, std::move(seed)};
}

DocumentLaunch<PatientHandoutSeed> WorkspaceDocumentHandoff::handout() const
{
    const auto &state = _deps.state;
    if (auto refusal = wtl::handoutRefusal(state))
        return {refusal, std::nullopt};
    const auto user = _doctor();
    return {std::nullopt,
            PatientHandoutSeed{.patient = state.patientInfo(),
                               .clinical = state.clinicalData(),
                               .medicines = state.medicines(),
                               .advice = state.adviceLines(),
                               .followUpItems = state.followUpItems(),
                               .followUpDate = state.followUpDate(),
                               .dateText = wtl::handoutDate(_deps.clock()),
                               .doctorName = user ? user->name : QString()}};
}

DocumentLaunch<ClinicalSummarySeed> WorkspaceDocumentHandoff::summary()
{
    const auto &state = _deps.state;
    if (auto refusal = wtl::summaryRefusal(state))
        return {refusal, std::nullopt};
    const auto &p = state.patientInfo();
    const auto &c = state.clinicalData();
    ClinicalSummarySeed seed;
    seed.patientId = p.patientId().trimmed();
    seed.patientName = p.name();
    seed.internalPatientId = p.internalPatientId();
    seed.liveTexts = {{QStringLiteral("liveChiefComplaint"), c.chiefComplaint},
                      {QStringLiteral("liveExamination"), c.examination},
                      {QStringLiteral("liveHistory"), c.history},
                      {QStringLiteral("liveDiagnosis"), c.diagnosis},
                      {QStringLiteral("liveInvestigation"), c.investigation}};
    seed.liveMedicines = state.medicines();
    seed.referralText = state.referralText();
    seed.apply = _binding.bind<ClinicalSummaryApply>([this](ClinicalSummaryApply a) { applySummary(a); });
    return {std::nullopt, std::move(seed)};
}

void WorkspaceDocumentHandoff::applySummary(const ClinicalSummaryApply &a)
{
    if (a.extraSymptoms.isEmpty() && a.newFindings.isEmpty() && a.notes.isEmpty() && a.pendingResults.isEmpty())
        return;
    _deps.state.editClinicalData(QString(), [&a](ClinicalData &c) {
        wtl::applySummary(c, a.extraSymptoms, a.newFindings, a.notes, a.pendingResults);
    });
}

} // namespace orvanta
