#pragma once
// Which page the main window shows and what the pages hand one another. The router holds the
// page state (the prescription page's inputs, the selected patient and appointment, medicines
// waiting for the workspace), swaps pages in the shell's page stack, and gives each page the
// callbacks through which it reaches the others.
//
// A state change emits changed(); the shell then redraws its app bar and rail and calls
// show(), which builds a page only when another one is due (a new workspace key, another
// selected patient or appointment, another page).
//
// Leaving the prescription page while the workspace holds unsaved work asks first (cancel,
// save, leave); so does a deep link that would replace it. Only one such question is open at a
// time: a choice made while it is open is ignored.

#include "models/patient/deep_link_patient_data.h"
#include "screens/dashboard/dashboard_pages.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QStackedWidget;

namespace orvanta {

class PrescriptionThemeProvider;
class PrescriptionWorkspaceController;

class DashboardRouter : public QObject
{
    Q_OBJECT
public:
    struct Deps
    {
        DashboardPageFactories pages;
        // Where pages are shown; not owned.
        QStackedWidget *stack = nullptr;
        // The parent of the unsaved-work question.
        QWidget *dialogParent = nullptr;
        // Its section panel closes when the doctor leaves the prescription page; may be null.
        PrescriptionWorkspaceController *workspace = nullptr;
        // The prescription page is drawn in monochrome while this theme is colourless; may be null.
        const PrescriptionThemeProvider *theme = nullptr;
        // Whether the signed-in user is staff (staff see "Access Restricted" on "Prescription").
        std::function<bool()> isStaff;
        // The patient store's normal form of a loose patient record; null: taken as given.
        std::function<PatientMap(const PatientMap &)> normalizePatient;
    };

    explicit DashboardRouter(Deps deps, QObject *parent = nullptr);

    DashboardPage page() const { return _page; }
    QWidget *shownPage() const { return _shown; }
    bool rxHasUnsavedWork() const { return _rxHasUnsavedWork; }
    bool openedFromDeepLink() const { return _openedFromDeepLink; }
    // The prescription page's inputs as they stand (callbacks included).
    PrescriptionPageInputs rxInputs() const;

    // Shows the page the state asks for, building it only when another one is due.
    void show();
    // A rail entry was chosen.
    QCoro::Task<void> choose(DashboardPage page);
    // The doctor's default page, unless a deep link has already opened the prescription.
    void openDefault(DashboardPage page);
    // Opens a fresh prescription for the link's patient, asking first when it would replace
    // unsaved work; true when it was opened.
    QCoro::Task<bool> openFromDeepLink(DeepLinkPatientData data);

Q_SIGNALS:
    void changed();
    void pageShown(DashboardPage page);

private:
    // The page built for the state: its kind and what makes it a new one.
    struct PageKey
    {
        DashboardPage page = DashboardPage::appointment;
        int serial = 0;
        bool denied = false;
        friend bool operator==(const PageKey &, const PageKey &) = default;
    };

    bool _isStaff() const;
    QCoro::Task<bool> _confirmLeaveWorkspace();
    void _go(DashboardPage page);
    void _navigateToCreateRx(const CreateRxRequest &request);
    void _openPrescriptionFromMap(const PatientMap &map, bool readDisplayId);
    void _viewPatientDetail(const PatientMap &map);
    void _viewPatientDetailFromAppointment(const PatientMap &map);
    void _backToPatientList();
    void _viewAppointmentDetail(const Appointment &appointment);
    void _backToAppointmentList();
    void _addFormularyMedicine(const Medicine &medicine);

    PageKey _keyFor() const;
    QWidget *_makePage(const PageKey &key);
    QWidget *_makePatients();
    QWidget *_makePatientDetail();
    QWidget *_makeAppointments();
    QWidget *_makeAppointmentDetail();
    QWidget *_makeFormulary();
    QWidget *_makeOther(DashboardPage page);
    PatientMapCallback _openPrescriptionCallback(bool readDisplayId);
    CreateRxCallback _createPrescriptionCallback();
    PrescriptionWorkspaceAccess *_workspaceAccess() const;
    void _flushPendingFormulary();

    Deps _deps;
    DashboardPage _page = DashboardPage::appointment;
    // Without callbacks; rxInputs() adds them.
    PrescriptionPageInputs _rx;
    bool _rxHasUnsavedWork = false;
    QList<Medicine> _pendingFormularyMedicines;
    std::optional<PatientMap> _selectedPatient;
    int _selectedPatientSerial = 0;
    DashboardPage _patientDetailReturnPage = DashboardPage::patients;
    std::optional<Appointment> _selectedAppointment;
    int _selectedAppointmentSerial = 0;
    bool _openedFromDeepLink = false;
    bool _navigating = false;

    QPointer<QWidget> _shown;
    PageKey _shownKey;
};

} // namespace orvanta
