#include "widgets/prescription/prescription_footer_area.h"

#include "services/prescription/prescription_workspace_state.h"
#include "widgets/prescription/medicine_alert_chip_bar.h"
#include "widgets/prescription/patient_identity_confirm_dialog.h"
#include "widgets/prescription/prescription_alert_overlay_view.h"

#include <QDebug>
#include <QVBoxLayout>

namespace orvanta {

namespace {

// The flow is shared with the running action, so the action outlives the area safely.
QCoro::Task<void> runLogged(QCoro::Task<void> task, const char *what)
{
    try {
        co_await task;
    } catch (const std::exception &e) {
        qWarning().noquote() << "PrescriptionFooterArea." << what << "failed:" << e.what();
    }
}

} // namespace

PrescriptionFooterArea::PrescriptionFooterArea(Deps deps, QWidget *parent) : QWidget(parent), _deps(std::move(deps))
{
    setObjectName(QStringLiteral("prescriptionFooterArea"));
    _alerts = new PrescriptionAlertOverlay({.state = _deps.state, .monitoring = _deps.monitoring}, this);
    SaveAndPrintFlow::Deps flow = _deps.flow;
    QPointer<PrescriptionFooterArea> self(this);
    if (!flow.confirmIdentity)
        flow.confirmIdentity = [self](SaveAndPrintFlow::IdentityQuestion q) -> QCoro::Task<bool> {
            if (!self)
                co_return false;
            co_return co_await PatientIdentityConfirmDialog::ask(self, std::move(q));
        };
    flow.saved = [self, outer = _deps.flow.saved] {
        if (self)
            self->_alerts->afterSave();
        if (outer)
            outer();
    };
    _flow = std::make_shared<SaveAndPrintFlow>(std::move(flow));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    _buildChipBar();
    _alertView = new PrescriptionAlertOverlayView(*_alerts, this);
    column->addWidget(_alertView);
    _footer = new PrescriptionFooterBar({.state = _deps.state,
                                         .theme = _deps.theme,
                                         .tokens = _deps.tokens,
                                         .premium = _deps.premium,
                                         .severeUnacknowledged = _deps.severeUnacknowledged},
                                        this);
    column->addWidget(_footer);
    connect(_alertView, &PrescriptionAlertOverlayView::setGenderRequested, this,
            &PrescriptionFooterArea::setGenderRequested);
    connect(_alertView, &PrescriptionAlertOverlayView::setFollowUpRequested, this,
            &PrescriptionFooterArea::setFollowUpRequested);
    connect(_footer, &PrescriptionFooterBar::saveClicked, this, [this] {
        auto detached = runLogged(
            [](std::shared_ptr<SaveAndPrintFlow> f, QPointer<PrescriptionWorkspaceState> s) -> QCoro::Task<void> {
                co_await f->save(s);
            }(_flow, &_deps.state),
            "save");
    });
    connect(_footer, &PrescriptionFooterBar::saveAndPrintClicked, this, [this] {
        auto detached = runLogged(
            [](std::shared_ptr<SaveAndPrintFlow> f, QPointer<PrescriptionWorkspaceState> s) -> QCoro::Task<void> {
                co_await f->saveAndPrint(s);
            }(_flow, &_deps.state),
            "saveAndPrint");
    });
    connect(_footer, &PrescriptionFooterBar::sendSmsClicked, this, [this] {
        auto detached = runLogged(
            [](std::shared_ptr<SaveAndPrintFlow> f, QPointer<PrescriptionWorkspaceState> s) -> QCoro::Task<void> {
                co_await f->share(s);
            }(_flow, &_deps.state),
            "share");
    });
    connect(&_deps.state, &PrescriptionWorkspaceState::patientChanged, this, &PrescriptionFooterArea::_buildChipBar);
    // The medicine list reports its safety sections into the state; the chips follow it.
    connect(&_deps.state, &PrescriptionWorkspaceState::alertSectionsChanged, this, [this] {
        if (_coordinator)
            _coordinator->setSections(_deps.state.alertSections());
    });
}

PrescriptionFooterArea::~PrescriptionFooterArea() = default;

// A coordinator per patient: the chips exist while the patient has an id, and open afresh for
// another patient.
void PrescriptionFooterArea::_buildChipBar()
{
    const QString patientId = _deps.state.patientInfo().patientId().trimmed();
    if (_coordinator && patientId == _coordinatorPatient)
        return;
    delete _chipBar;
    _chipBar = nullptr;
    delete _coordinator;
    _coordinator = nullptr;
    _coordinatorPatient = patientId;
    if (patientId.isEmpty())
        return;
    QPointer<PrescriptionWorkspaceState> state(&_deps.state);
    _coordinator = new MedicineAlertCoordinator(
        {.patientId = patientId,
         .agent = _deps.agent,
         .diagnoses = [state] { return state ? state->diagnosisNames() : QStringList(); },
         .complaints = [state] { return state ? state->chiefComplaintNames() : QStringList(); }},
        _deps.state.alertSections(), this);
    _chipBar = new MedicineAlertChipBar(
        {.coordinator = *_coordinator, .bodyFor = _deps.alertBody, .accent = {}, .fill = {}}, this);
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, _chipBar);
}

void PrescriptionFooterArea::refresh() { _footer->refresh(); }

QCoro::Task<PrescriptionSaveService::Outcome> PrescriptionFooterArea::save()
{
    auto flow = _flow;
    co_return co_await flow->save(&_deps.state);
}

QCoro::Task<SaveAndPrintFlow::PrintResult> PrescriptionFooterArea::saveAndPrint()
{
    auto flow = _flow;
    co_return co_await flow->saveAndPrint(&_deps.state);
}

QCoro::Task<void> PrescriptionFooterArea::share()
{
    auto flow = _flow;
    co_await flow->share(&_deps.state);
}

} // namespace orvanta
