#pragma once
// Opens the workspace rail's documents and tools over the workspace: the medical certificate
// ("medCert"), the patient handout ("handout"), the clinical summary ("summary") and the meal
// planner ("mealPlan") as side drawers, the clinical scoring tools ("tools") and the
// interaction checker ("interactions") through their launchers. Each first passes its check (a refusal is shown for 4 s
// and nothing opens), then gets what its hand-off gathers from the prescription at that moment.
//
// A target view that is not given yet opens a stand-in panel. Drawers still open when the
// launcher goes (the workspace closed) are closed with it; their callbacks are bound to it.
//
// Event loop only.

#include "models/auth/user_model.h"
#include "models/patient/saved_patient.h"
#include "services/clinical/clinical_document_seeds.h"
#include "services/clinical/clinical_tools_launcher.h"
#include "services/meal_plan/meal_planner_drawer_inputs.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace orvanta {

class ClinicalToolsSession;
class InteractionPatientContext;
class MealPlannerHandoff;
class PrescriptionWorkspaceState;
class WorkspaceDocumentHandoff;
class WorkspaceSideDrawer;

// What the launcher reads besides the prescription, and the target views.
struct WorkspaceToolSources
{
    // Whether Bangla typing is on; off when empty.
    std::function<bool()> banglaTyping;
    // The workspace patient's stored record; none when empty or not found.
    std::function<std::shared_ptr<const SavedPatient>(const PrescriptionWorkspaceState &)> storedPatient;
    std::function<QWidget *(const MedicalCertificateSeed &, QWidget *parent)> certificate;
    std::function<QWidget *(const PatientHandoutSeed &, QWidget *parent)> handout;
    std::function<QWidget *(const ClinicalSummarySeed &, QWidget *parent)> summary;
    std::function<QWidget *(const MealPlannerDrawerInputs &, QWidget *parent)> mealPlanner;
    ClinicalToolsLauncher *clinicalTools = nullptr;
    // The interaction checker: the drug names, the patient as the interaction engine sees him
    // and the saved prescription's UUID. "interactions" is not opened here while it is empty.
    std::function<void(QStringList drugNames, std::shared_ptr<const SavedPatient> patient,
                       std::optional<QString> prescriptionUuid)>
        interactionChecker;
};

class WorkspaceToolLauncher
{
public:
    static inline const QString kRefusalColour = QStringLiteral("#E65100");
    static constexpr int kRefusalMs = 4000;

    struct Deps
    {
        PrescriptionWorkspaceState &state;
        // The drawers cover its window.
        QWidget *host = nullptr;
        std::function<std::shared_ptr<const UserModel>()> doctor;
        // A transient message: text, "#RRGGBB", milliseconds.
        std::function<void(const QString &, const QString &, int)> notify;
        WorkspaceToolSources sources;
    };

    explicit WorkspaceToolLauncher(Deps deps);
    ~WorkspaceToolLauncher();
    WorkspaceToolLauncher(const WorkspaceToolLauncher &) = delete;
    WorkspaceToolLauncher &operator=(const WorkspaceToolLauncher &) = delete;

    // False for a tool this launcher does not open (the AI surfaces, the interaction checker).
    bool open(const QString &tool);

    ClinicalToolsSession &clinicalTools() { return *_clinicalTools; }
    // The patient the interaction engine judges (the stored record with the conditions the
    // prescription's texts add); kept until the ids or those texts change.
    std::shared_ptr<const SavedPatient> interactionPatient();

private:
    void _openDrawer(const QString &label, QWidget *content, int transitionMs);
    bool _refused(const std::optional<QString> &refusal) const;

    Deps _deps;
    std::unique_ptr<WorkspaceDocumentHandoff> _documents;
    std::unique_ptr<MealPlannerHandoff> _mealPlanner;
    std::unique_ptr<ClinicalToolsSession> _clinicalTools;
    std::unique_ptr<InteractionPatientContext> _interactionPatient;
    QList<QPointer<WorkspaceSideDrawer>> _drawers;
};

} // namespace orvanta
