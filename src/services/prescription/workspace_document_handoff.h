#pragma once
// The workspace's side of the clinical document drawers: whether each may open now (the
// refusal is shown for 4 s and nothing opens), what it is seeded with from the prescription
// and the signed-in doctor, and what the clinical summary writes back.
//
// The summary's apply callback is bound to this hand-off and the patient open when the seed
// was made (WorkspacePatientBinding). Its write-back is an edit of the prescription like any
// other, so leaving the workspace afterwards asks before the findings are lost.
//
// Event loop only.

#include "models/auth/user_model.h"
#include "services/clinical/clinical_document_seeds.h"
#include "services/prescription/workspace_patient_binding.h"

#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class PrescriptionWorkspaceState;

// Either why the document cannot open now, or what it opens with.
template<typename Seed> struct DocumentLaunch
{
    std::optional<QString> refusal;
    std::optional<Seed> seed;
};

class WorkspaceDocumentHandoff
{
public:
    struct Deps
    {
        PrescriptionWorkspaceState &state;
        // The signed-in doctor; null (or empty) when nobody is signed in.
        std::function<std::shared_ptr<const UserModel>()> doctor;
        // Whether Bangla typing is on; off when empty.
        std::function<bool()> banglaTyping;
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };

    explicit WorkspaceDocumentHandoff(Deps deps);

    DocumentLaunch<MedicalCertificateSeed> certificate() const;
    DocumentLaunch<PatientHandoutSeed> handout() const;
    DocumentLaunch<ClinicalSummarySeed> summary();

    // The summary's write-back, unguarded: symptoms after the chief complaint, findings and
    // notes after the examination, pending results as investigation items. Nothing to apply
    // changes nothing.
    void applySummary(const ClinicalSummaryApply &apply);

private:
    std::shared_ptr<const UserModel> _doctor() const;

    Deps _deps;
    WorkspacePatientBinding _binding;
};

} // namespace orvanta
