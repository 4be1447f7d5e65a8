#pragma once
// The prescription workspace page: one PrescriptionWorkspaceState shown in the doctor's layout
// template (the classic card, the two-column card, the tablet card) or, for indoor
// prescriptions, the indoor form; the doctor's header above it, the footer with Save below it
// and the tool rail at its right edge. Every layout is a view over the one state, so a switch
// of template in the middle of a prescription loses nothing.
//
// The page owns the state, its draft keeper and its save service. On opening: a stored
// prescription of today that was opened for continuing is owned (a save updates it); a
// follow-up only seeds the new one; without either, a draft of the same patient is offered.
// Unsaved work is reported through the inputs' onUnsavedWorkChanged (an indoor form holding
// content counts, since it is kept nowhere else). Opening another patient from the workspace
// asks before unsaved work is left behind.
//
// Host slots (Deps): the medicine list, the medicine search and the footer area are made by
// their owners when given; plain views stand in until then.
//
// Object names: "prescriptionWorkspacePage"; "rxGenderMissingChip", "rxSafetyNotice";
// "rxSaveButton", "rxSaveStatus"; the layouts "classicCard", "template2Card",
// "template3Card", "indoorPrescriptionForm".

#include "models/prescription/prescription_theme.h"
#include "models/settings/indoor_prescription_settings.h"
#include "screens/dashboard/dashboard_pages.h"
#include "services/prescription/prescription_save_service.h"
#include "services/prescription/prescription_workspace_settings.h"
#include "widgets/prescription/layout/workspace_layout_context.h"
#include "widgets/prescription/workspace_tool_launcher.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvanta {

class ActivePrescriptionProvider;
class AiJobProvider;
class ClinicalPatientRecords;
class ClinicalPickerLauncher;
class DashboardToast;
class DoctorInfoDisplay;
class DoctorInfoDisplayProvider;
class PatientHeaderRow;
class DraftService;
class IndoorPrescriptionForm;
class PrescriptionDraftKeeper;
class PrescriptionLayoutEditBus;
class PrescriptionUiTemplateProvider;
class PrescriptionWorkspaceState;
class UserModel;
class ZoomProvider;
struct MedicineSearchRequest;
struct WorkspaceLayoutContext;

// No Q_OBJECT: moc cannot read the appointment header that dashboard_pages.h brings in.
class PrescriptionWorkspacePage : public QWidget, public PrescriptionWorkspaceAccess
{
public:
    struct Deps
    {
        DraftService *drafts = nullptr;
        // The save's stores and sync; the questions it asks are the page's when left empty.
        PrescriptionSaveService::Deps save;
        // Mirror target for side panels; may be null.
        ActivePrescriptionProvider *activeRx = nullptr;
        // The main window's toast; without it the plain footer's status line, else a toast of
        // the page's own ("dashboardToast") shows the message.
        std::function<void(const QString &text, const QString &colour, int durationMs)> toast;
        std::chrono::milliseconds autosave = std::chrono::seconds(30);
        // The background AI jobs register: the page hands it its job openers after its first
        // frame and withdraws them when it goes. May be null.
        AiJobProvider *aiJobs = nullptr;
        // Opens an AI surface ("aiTools", "chat", "scribe") over the workspace; may be empty
        // until those surfaces exist.
        std::function<void(const QString &surface)> openAiSurface;
        // The workspace's own job openers over its state, made once the page is first shown in
        // place of the surface openers above; dropping what it answers withdraws them.
        std::function<std::shared_ptr<void>(PrescriptionWorkspacePage &)> makeJobOpeners;

        // ---- layouts ------------------------------------------------------------------------
        // The floating section editors; without a launcher no editor opens.
        ClinicalPickerLauncher *pickers = nullptr;
        // The page's own launcher over its state, used when `pickers` is null.
        std::function<std::unique_ptr<ClinicalPickerLauncher>(PrescriptionWorkspaceState &)> makePickers;
        ClinicalPatientRecords *patients = nullptr;
        // The doctor's template; template 1 when null.
        PrescriptionUiTemplateProvider *uiTemplate = nullptr;
        // Cmd/Ctrl "=", "-", "0"; no zoom shortcuts when null.
        ZoomProvider *zoom = nullptr;
        // Layout editing; none when null.
        PrescriptionLayoutEditBus *layoutEdit = nullptr;
        // The doctor's workspace settings and the template-2/3 column shares; the built-in
        // defaults when empty.
        std::function<PrescriptionWorkspaceSettings()> settings;
        std::function<std::pair<int, int>()> columnPercents;
        // The stored prescription type (true indoor) and its store; outdoor when empty.
        std::function<QCoro::Task<bool>()> isIndoor;
        std::function<QCoro::Task<void>(bool indoor)> saveIndoor;
        std::function<QCoro::Task<IndoorPrescriptionSettings>()> indoorSettings;
        // The signed-in doctor for the header and the signature; none shows the sample.
        std::function<std::shared_ptr<const UserModel>()> doctor;
        // Where the doctor's header and the patient bar stand; the header above the card and the
        // patient bar in it when null.
        DoctorInfoDisplayProvider *doctorInfo = nullptr;
        // The signature's name and subtitle; the doctor's name and qualification when empty.
        std::function<std::pair<QString, QString>()> signature;

        // ---- host slots -----------------------------------------------------------------------
        std::function<QWidget *(PrescriptionWorkspaceState &, QWidget *parent, MedicineListParts parts)> makeMedicineList;
        std::function<void(PrescriptionWorkspaceState &, const MedicineSearchRequest &)> openMedicineSearch;
        // The footer area (actions, alert overlay, chips); the plain Save strip when empty.
        std::function<QWidget *(PrescriptionWorkspacePage &, QWidget *parent)> makeFooter;
        // The "Clinical Decision" dialog of the two-column layouts; no button when empty.
        std::function<void(PrescriptionWorkspaceState &, QWidget *context, bool genericNames)> openDecisionSupport;
        // The rail's tools that `tools` below does not open ("interactions", "scrivet", the AI
        // ones); the AI ones go to openAiSurface when this is empty.
        std::function<void(const QString &tool)> openTool;
        // The documents, the clinical tools and the meal planner that open over the page
        // ("medCert", "handout", "summary", "mealPlan", "tools"); stand-in panels for the views
        // not given. The rail's other tools go to openTool.
        WorkspaceToolSources tools;
        bool showHandout = true;
        bool showMedicalCertificate = true;
        // The patient entry; the plain patient dialog when empty.
        std::function<void(PrescriptionWorkspaceState &, QWidget *context)> editPatient;

        QString assets; // the application's assets when empty
        std::function<qint64()> nowMs;
        // Keeps the services the pointers above point to alive as long as the page.
        std::shared_ptr<void> owner;
    };

    PrescriptionWorkspacePage(Deps deps, PrescriptionPageInputs inputs, QWidget *parent = nullptr);
    ~PrescriptionWorkspacePage() override;

    PrescriptionWorkspaceState &state() { return *_state; }
    WorkspaceToolLauncher &tools() { return *_tools; }

    bool hasMeaningfulWork() const override;
    QCoro::Task<bool> savePrescription() override;
    void addMedicine(const Medicine &medicine) override;
    // A message to the doctor: the main window's toast, the plain footer's line, or the page's own toast.
    void showMessage(const PrescriptionSaveService::Message &message);
    // The patient entry (the page's own dialog unless the owner gave one).
    void editPatient();

    // Save & Print's save: waits for the upload attempt.
    QCoro::Task<PrescriptionSaveService::Outcome> save(bool waitForSync);
    // Another patient from inside the workspace: asks first when there is unsaved work (save,
    // leave or stay); true when the request went on to the main window.
    QCoro::Task<bool> openAnotherPatient(CreateRxRequest request);

    // The layout shown now (a card or the indoor form) and its template.
    QWidget *layoutWidget() const { return _layout; }
    PrescriptionUiTemplateId layoutTemplate() const { return _shownTemplate; }
    IndoorPrescriptionForm *indoorForm() const;
    // Shows the indoor form (true) or the template's card; what the stored type decides.
    void showIndoor(bool indoor);

private:
    void _makeModel();
    void _makeContext();
    void _makeTools();
    void _start();
    void _build();
    void _buildFooter(QVBoxLayout *outer);
    void _buildShortcuts();
    void _showLayout();
    void _loadInputs();
    void _connectState();
    void _redrawNotices();
    void _registerJobOpeners();
    void _withdrawJobOpeners();
    void _reportUnsaved();

    Deps _deps;
    PrescriptionPageInputs _inputs;
    PrescriptionWorkspaceState *_state = nullptr;
    PrescriptionDraftKeeper *_keeper = nullptr;
    // Shared with a save in flight, which keeps it alive if the page goes first.
    std::shared_ptr<PrescriptionSaveService> _saver;
    std::unique_ptr<WorkspaceLayoutContext> _context;
    std::unique_ptr<ClinicalPickerLauncher> _noPickers;
    std::shared_ptr<void> _jobOpeners;
    std::unique_ptr<WorkspaceToolLauncher> _tools;

    QVBoxLayout *_body = nullptr;
    QPointer<QWidget> _layout;
    PrescriptionUiTemplateId _shownTemplate = PrescriptionUiTemplateId::template1;
    bool _indoor = false;
    bool _indoorHasContent = false;
    void _placeHeaders();

    DoctorInfoDisplay *_doctorHeader = nullptr;
    PatientHeaderRow *_upperPatientBar = nullptr;
    QLabel *_genderChip = nullptr;
    QLabel *_safetyNotice = nullptr;
    QPushButton *_saveButton = nullptr;
    QLabel *_status = nullptr;
    DashboardToast *_ownToast = nullptr;
};

} // namespace orvanta
