#include "screens/dashboard/dashboard_router.h"

#include "providers/prescription_workspace_controller.h"
#include "theme/rx_mono.h"
#include "utils/guarded.h"
#include "utils/json_text_form.h"
#include "widgets/prescription/unsaved_prescription_dialog.h"

#include <QDebug>
#include <QStackedWidget>
#include <QTimer>

namespace orvanta {

namespace {

using P = DashboardPage;

} // namespace

DashboardRouter::DashboardRouter(Deps deps, QObject *parent) : QObject(parent), _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.stack, "DashboardRouter", "pages are shown in the shell's page stack");
}

bool DashboardRouter::_isStaff() const { return _deps.isStaff && _deps.isStaff(); }

PrescriptionPageInputs DashboardRouter::rxInputs() const
{
    PrescriptionPageInputs in = _rx;
    auto *self = const_cast<DashboardRouter *>(this);
    // Stored without a redraw: the flag only matters when the doctor leaves the page.
    in.onUnsavedWorkChanged = guarded(self, [self](bool unsaved) { self->_rxHasUnsavedWork = unsaved; });
    in.onCreatePrescription = guarded(self, &DashboardRouter::_navigateToCreateRx);
    // The workspace's own patient picker opens the prescription the way the patient list does.
    in.onOpenFollowUp = guarded(self, [self](const PatientMap &m) { self->_openPrescriptionFromMap(m, true); });
    return in;
}

// --- Leaving the prescription page ----------------------------------------------------

QCoro::Task<bool> DashboardRouter::_confirmLeaveWorkspace()
{
    QPointer<DashboardRouter> self(this);
    PrescriptionWorkspaceAccess *ws = _workspaceAccess();
    if (_page != P::prescription || !_rxHasUnsavedWork || !ws || !ws->hasMeaningfulWork())
        co_return true;
    QPointer<QWidget> page = _shown;
    auto asking = UnsavedPrescriptionDialog::show(_deps.dialogParent);
    const UnsavedPrescriptionAction action = co_await asking;
    if (!self || action == UnsavedPrescriptionAction::cancel)
        co_return false;
    if (action == UnsavedPrescriptionAction::save) {
        // The workspace may have gone while the dialog was open: nothing left to save then.
        PrescriptionWorkspaceAccess *now = page ? dynamic_cast<PrescriptionWorkspaceAccess *>(page.data()) : nullptr;
        if (!now)
            co_return false;
        bool saved = false;
        try {
            auto saving = now->savePrescription();
            saved = co_await saving;
        } catch (const std::exception &e) {
            qWarning().noquote() << "DashboardRouter.confirmLeave: save failed:" << QString::fromUtf8(e.what());
        }
        if (!self || !saved)
            co_return false;
    }
    self->_rxHasUnsavedWork = false;
    co_return true;
}

QCoro::Task<void> DashboardRouter::choose(DashboardPage page)
{
    // One choice at a time: a second tap while the unsaved-work question is open is ignored.
    if (_navigating)
        co_return;
    QPointer<DashboardRouter> self(this);
    if (page != P::prescription) {
        _navigating = true;
        auto asking = _confirmLeaveWorkspace();
        const bool go = co_await asking;
        if (!self)
            co_return;
        _navigating = false;
        if (!go)
            co_return;
    }
    // The rail's "Appointment" returns to the appointment last opened.
    if (page == P::appointment && _selectedAppointment && _page != P::appointment && _page != P::appointmentDetail)
        _go(P::appointmentDetail);
    else
        _go(page);
    if (page != P::prescription && _deps.workspace)
        _deps.workspace->closeWorkspace();
}

void DashboardRouter::openDefault(DashboardPage page)
{
    if (_openedFromDeepLink)
        return;
    _go(page);
}

QCoro::Task<bool> DashboardRouter::openFromDeepLink(DeepLinkPatientData data)
{
    QPointer<DashboardRouter> self(this);
    // A link for another patient must not silently throw away the prescription being written:
    // it asks first, like leaving the page, and then opens a fresh workspace for the link.
    if (_page == P::prescription && !_isStaff()) {
        if (_navigating) {
            qInfo().noquote() << "DashboardRouter.openFromDeepLink: dropped, the unsaved-work question is already open";
            co_return false;
        }
        _navigating = true;
        auto asking = _confirmLeaveWorkspace();
        const bool go = co_await asking;
        if (!self)
            co_return false;
        _navigating = false;
        if (!go) {
            qInfo().noquote()
                << "DashboardRouter.openFromDeepLink: kept back, the doctor stays on the open prescription";
            co_return false;
        }
        ++_rx.workspaceKey;
    }
    _rx.patientId = data.patientId.value_or(QString());
    _rx.patientName = data.name.value_or(QString());
    _rx.patientAge = data.age.value_or(QString());
    _rx.patientGender = data.gender.value_or(QString());
    _rx.patientPhone = data.phone;
    _rx.patientBloodGroup.reset();
    _rx.patientAddress.reset();
    _rx.savedPrescription.reset();
    _rx.sourcePrescriptionId.reset();
    _rx.sourceAppointment.reset();
    _openedFromDeepLink = true;
    _go(P::prescription);
    co_return true;
}

// --- Page changes ---------------------------------------------------------------------

void DashboardRouter::_go(DashboardPage page)
{
    _page = page;
    Q_EMIT changed();
}

void DashboardRouter::_navigateToCreateRx(const CreateRxRequest &r)
{
    _rx.patientId = r.patientId;
    _rx.patientName = r.patientName;
    _rx.patientAge = r.patientAge;
    _rx.patientGender = r.patientGender;
    _rx.patientPhone = r.patientPhone;
    _rx.patientBloodGroup.reset();
    _rx.patientAddress = r.patientAddress;
    if (!_rx.patientAddress && r.sourceAppointment && r.sourceAppointment->patientInfo)
        _rx.patientAddress = r.sourceAppointment->patientInfo->address;
    _rx.savedPrescription.reset();
    _rx.sourcePrescriptionId.reset();
    _rx.sourceAppointment = r.sourceAppointment;
    ++_rx.workspaceKey;
    _go(P::prescription);
}

void DashboardRouter::_openPrescriptionFromMap(const PatientMap &m, bool readDisplayId)
{
    std::optional<QString> id = lenient::textForm(m.value(QStringLiteral("patient_id")));
    if (!id && readDisplayId)
        id = lenient::textForm(m.value(QStringLiteral("display_id")));
    if (!id)
        id = lenient::textForm(m.value(QStringLiteral("id")));
    _rx.patientId = id.value_or(QString());
    _rx.patientName = lenient::textForm(m.value(QStringLiteral("name"))).value_or(QString());
    _rx.patientAge = lenient::textForm(m.value(QStringLiteral("age"))).value_or(QString());
    _rx.patientGender = lenient::textForm(m.value(QStringLiteral("gender"))).value_or(QString());
    _rx.patientPhone = lenient::textForm(m.value(QStringLiteral("phone")));
    _rx.patientBloodGroup = lenient::textForm(m.value(QStringLiteral("blood_group")));
    _rx.patientAddress = lenient::textForm(m.value(QStringLiteral("address")));
    _rx.savedPrescription = m.value(QStringLiteral("savedPrescription")).value<std::shared_ptr<SavedPrescription>>();
    _rx.sourcePrescriptionId = lenient::textForm(m.value(QStringLiteral("sourcePrescriptionId")));
    _rx.sourceAppointment.reset();
    ++_rx.workspaceKey;
    _go(P::prescription);
}

void DashboardRouter::_viewPatientDetail(const PatientMap &map)
{
    _patientDetailReturnPage = P::patients;
    _selectedPatient = _deps.normalizePatient ? _deps.normalizePatient(map) : map;
    ++_selectedPatientSerial;
    _go(P::patientDetail);
}

void DashboardRouter::_viewPatientDetailFromAppointment(const PatientMap &map)
{
    _viewPatientDetail(map);
    _patientDetailReturnPage = P::appointmentDetail;
}

void DashboardRouter::_backToPatientList()
{
    const DashboardPage back = _patientDetailReturnPage;
    _selectedPatient.reset();
    _patientDetailReturnPage = P::patients;
    _go(back);
}

void DashboardRouter::_viewAppointmentDetail(const Appointment &appointment)
{
    _selectedAppointment = appointment;
    ++_selectedAppointmentSerial;
    _go(P::appointmentDetail);
}

void DashboardRouter::_backToAppointmentList()
{
    _selectedAppointment.reset();
    _go(P::appointment);
}

void DashboardRouter::_addFormularyMedicine(const Medicine &medicine)
{
    _pendingFormularyMedicines << medicine;
    _go(P::prescription);
}

// --- Showing pages --------------------------------------------------------------------

DashboardRouter::PageKey DashboardRouter::_keyFor() const
{
    switch (_page) {
    case P::prescription:
        return _isStaff() ? PageKey{P::prescription, 0, true} : PageKey{P::prescription, _rx.workspaceKey};
    case P::patientDetail:
        return _selectedPatient ? PageKey{P::patientDetail, _selectedPatientSerial} : PageKey{P::patients};
    case P::appointmentDetail:
        return _selectedAppointment ? PageKey{P::appointmentDetail, _selectedAppointmentSerial}
                                    : PageKey{P::appointment};
    default:
        return PageKey{_page};
    }
}

void DashboardRouter::show()
{
    const PageKey key = _keyFor();
    if (_shown && key == _shownKey) {
        if (_page == P::prescription)
            _flushPendingFormulary();
        return;
    }
    QWidget *old = _shown;
    QWidget *page = _makePage(key);
    page->setParent(_deps.stack);
    _deps.stack->addWidget(page);
    _deps.stack->setCurrentWidget(page);
    _shown = page;
    _shownKey = key;
    if (old) {
        _deps.stack->removeWidget(old);
        old->deleteLater();
    }
    if (_page == P::prescription)
        _flushPendingFormulary();
    Q_EMIT pageShown(_page);
}

QWidget *DashboardRouter::_makePage(const PageKey &key)
{
    QWidget *parent = _deps.stack;
    switch (key.page) {
    case P::prescription: {
        if (key.denied)
            return buildAccessDeniedPage(parent);
        QWidget *page = _deps.pages.make<P::prescription>(rxInputs(), parent);
        if (!page)
            page = new PlaceholderPrescriptionPage(rxInputs(), parent);
        RxMonoScope::apply(page, _deps.theme);
        return page;
    }
    case P::patients:
        return _makePatients();
    case P::patientDetail:
        return _makePatientDetail();
    case P::appointment:
        return _makeAppointments();
    case P::appointmentDetail:
        return _makeAppointmentDetail();
    case P::formulary:
        return _makeFormulary();
    default:
        return _makeOther(key.page);
    }
}

PatientMapCallback DashboardRouter::_openPrescriptionCallback(bool readDisplayId)
{
    return guarded(this, [this, readDisplayId](const PatientMap &m) { _openPrescriptionFromMap(m, readDisplayId); });
}

CreateRxCallback DashboardRouter::_createPrescriptionCallback()
{
    return guarded(this, &DashboardRouter::_navigateToCreateRx);
}

QWidget *DashboardRouter::_makePatients()
{
    PatientsPageInputs in;
    in.onViewPatient = guarded(this, &DashboardRouter::_viewPatientDetail);
    in.onCreatePrescription = _createPrescriptionCallback();
    in.onOpenPrescription = _openPrescriptionCallback(true);
    in.embedded = false;
    QWidget *page = _deps.pages.make<P::patients>(in, _deps.stack);
    return page ? page : new DashboardPlaceholderPage(toName(P::patients), _deps.stack);
}

QWidget *DashboardRouter::_makePatientDetail()
{
    PatientDetailPageInputs in;
    in.patient = *_selectedPatient;
    in.onBack = guarded(this, &DashboardRouter::_backToPatientList);
    in.onOpenPrescription = _openPrescriptionCallback(true);
    QWidget *page = _deps.pages.make<P::patientDetail>(in, _deps.stack);
    return page ? page : new DashboardPlaceholderPage(toName(P::patientDetail), _deps.stack);
}

QWidget *DashboardRouter::_makeAppointments()
{
    AppointmentsPageInputs in;
    in.onViewAppointment = guarded(this, &DashboardRouter::_viewAppointmentDetail);
    QWidget *page = _deps.pages.make<P::appointment>(in, _deps.stack);
    return page ? page : new DashboardPlaceholderPage(toName(P::appointment), _deps.stack);
}

QWidget *DashboardRouter::_makeAppointmentDetail()
{
    AppointmentDetailPageInputs in;
    in.appointment = *_selectedAppointment;
    in.onBack = guarded(this, &DashboardRouter::_backToAppointmentList);
    in.onCreatePrescription = _createPrescriptionCallback();
    // The appointment detail's route does not read "display_id".
    in.onOpenPrescription = _openPrescriptionCallback(false);
    in.onViewPatient = guarded(this, &DashboardRouter::_viewPatientDetailFromAppointment);
    QWidget *page = _deps.pages.make<P::appointmentDetail>(in, _deps.stack);
    return page ? page : new DashboardPlaceholderPage(toName(P::appointmentDetail), _deps.stack);
}

QWidget *DashboardRouter::_makeFormulary()
{
    FormularyPageInputs in;
    in.onAddToPrescription = guarded(this, &DashboardRouter::_addFormularyMedicine);
    QWidget *page = _deps.pages.make<P::formulary>(in, _deps.stack);
    return page ? page : new DashboardPlaceholderPage(toName(P::formulary), _deps.stack);
}

QWidget *DashboardRouter::_makeOther(DashboardPage page)
{
    const DashboardPageFactories &f = _deps.pages;
    QWidget *parent = _deps.stack;
    QWidget *made = nullptr;
    switch (page) {
    case P::mealPlanning:
        made = f.make<P::mealPlanning>(parent);
        break;
    case P::settings:
        made = f.make<P::settings>(parent);
        break;
    case P::researchLab:
        made = f.make<P::researchLab>(parent);
        break;
    case P::mail:
        made = f.make<P::mail>(parent);
        break;
    case P::knowledgeHub:
        made = f.make<P::knowledgeHub>(parent);
        break;
    default:
        break;
    }
    const bool homePage = page == P::researchLab || page == P::mail || page == P::knowledgeHub;
    if (!made && homePage && f.home)
        made = f.home(parent);
    return made ? made : new DashboardPlaceholderPage(toName(page), parent);
}

PrescriptionWorkspaceAccess *DashboardRouter::_workspaceAccess() const
{
    if (!_shown || _shownKey.page != P::prescription || _shownKey.denied)
        return nullptr;
    return dynamic_cast<PrescriptionWorkspaceAccess *>(_shown.data());
}

void DashboardRouter::_flushPendingFormulary()
{
    if (_pendingFormularyMedicines.isEmpty())
        return;
    // After the frame: the workspace takes medicines once it is built.
    QTimer::singleShot(0, this, [this] {
        PrescriptionWorkspaceAccess *ws = _workspaceAccess();
        if (!ws || _pendingFormularyMedicines.isEmpty())
            return;
        const QList<Medicine> pending = std::exchange(_pendingFormularyMedicines, {});
        for (const Medicine &m : pending)
            ws->addMedicine(m);
    });
}

} // namespace orvanta
