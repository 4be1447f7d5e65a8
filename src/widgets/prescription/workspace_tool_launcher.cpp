#include "widgets/prescription/workspace_tool_launcher.h"

#include "services/prescription/clinical_tools_session.h"
#include "services/prescription/interaction_patient_context.h"
#include "services/prescription/meal_planner_handoff.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/prescription/workspace_document_handoff.h"
#include "services/prescription/workspace_tool_launch.h"
#include "widgets/prescription/drawer_placeholder.h"
#include "widgets/prescription/workspace_side_drawer.h"

#include <QDebug>

namespace orvanta {

namespace {

// The target view, or the stand-in while there is none.
template<typename Seed>
QWidget *viewOr(const std::function<QWidget *(const Seed &, QWidget *)> &make, const Seed &seed, const QString &title,
                QWidget *parent)
{
    if (make)
        if (QWidget *view = make(seed, parent))
            return view;
    return new DrawerPlaceholder(title, parent);
}

} // namespace

WorkspaceToolLauncher::WorkspaceToolLauncher(Deps deps) : _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.host, "WorkspaceToolLauncher", "drawers open over a host");
    PrescriptionWorkspaceState *state = &_deps.state;
    const std::function<std::shared_ptr<const SavedPatient>()> storedNow
        = [state, stored = _deps.sources.storedPatient] {
              return stored ? stored(*state) : std::shared_ptr<const SavedPatient>();
          };
    _documents = std::make_unique<WorkspaceDocumentHandoff>(WorkspaceDocumentHandoff::Deps{
        .state = *state, .doctor = _deps.doctor, .banglaTyping = _deps.sources.banglaTyping});
    _mealPlanner
        = std::make_unique<MealPlannerHandoff>(MealPlannerHandoff::Deps{.state = *state, .storedPatient = storedNow});
    _clinicalTools = std::make_unique<ClinicalToolsSession>(*state);
    _interactionPatient
        = std::make_unique<InteractionPatientContext>(InteractionPatientContext::Deps{.storedPatient = storedNow});
}

std::shared_ptr<const SavedPatient> WorkspaceToolLauncher::interactionPatient()
{
    return _interactionPatient->forState(_deps.state);
}

WorkspaceToolLauncher::~WorkspaceToolLauncher()
{
    for (const auto &drawer : std::as_const(_drawers))
        if (drawer)
            drawer->dismiss();
}

bool WorkspaceToolLauncher::_refused(const std::optional<QString> &refusal) const
{
    if (!refusal)
        return false;
    if (_deps.notify)
        _deps.notify(*refusal, kRefusalColour, kRefusalMs);
    return true;
}

void WorkspaceToolLauncher::_openDrawer(const QString &label, QWidget *content, int transitionMs)
{
    _drawers.removeAll(nullptr);
    _drawers.append(WorkspaceSideDrawer::open(_deps.host, label, content, std::chrono::milliseconds(transitionMs)));
    qInfo().noquote() << "WorkspaceToolLauncher.open:" << label;
}

bool WorkspaceToolLauncher::open(const QString &tool)
{
    const auto &s = _deps.sources;
    QWidget *parent = _deps.host->window();
    if (tool == QLatin1String("medCert")) {
        const auto launch = _documents->certificate();
        if (!_refused(launch.refusal))
            _openDrawer(QStringLiteral("Medical Certificate"),
                        viewOr(s.certificate, *launch.seed, QStringLiteral("Medical Certificate"), parent), 250);
    } else if (tool == QLatin1String("handout")) {
        const auto launch = _documents->handout();
        if (!_refused(launch.refusal))
            _openDrawer(QStringLiteral("Patient Handout"),
                        viewOr(s.handout, *launch.seed, QStringLiteral("Patient Handout"), parent), 250);
    } else if (tool == QLatin1String("summary")) {
        const auto launch = _documents->summary();
        if (!_refused(launch.refusal))
            _openDrawer(QStringLiteral("Clinical Summary"),
                        viewOr(s.summary, *launch.seed, QStringLiteral("Clinical Summary"), parent), 250);
    } else if (tool == QLatin1String("mealPlan")) {
        _openDrawer(QStringLiteral("Meal Planner"),
                    viewOr(s.mealPlanner, _mealPlanner->inputs(), QStringLiteral("Meal Planner"), parent), 300);
    } else if (tool == QLatin1String("tools")) {
        if (s.clinicalTools)
            s.clinicalTools->open(_clinicalTools->opening());
        else
            _openDrawer(QStringLiteral("Clinical Tools"),
                        new DrawerPlaceholder(QStringLiteral("Clinical Tools"), parent), 250);
    } else if (tool == QLatin1String("interactions") && s.interactionChecker) {
        s.interactionChecker(workspace_tool_launch::interactionDrugNames(_deps.state.medicines()), interactionPatient(),
                             _deps.state.savedPrescriptionUuid());
    } else {
        return false;
    }
    return true;
}

} // namespace orvanta
