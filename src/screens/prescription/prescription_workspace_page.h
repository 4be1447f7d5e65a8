#pragma once
// The prescription workspace page: one PrescriptionWorkspaceState shown as a plain form (the
// patient block, the section texts, the medicine lines, advice, a footer with Save) until the
// workspace layouts replace the form. The page owns the state, its draft keeper and its save
// service; it only draws the state and hands edits to it.
//
// On opening: a stored prescription of today that was opened for continuing is owned (a save
// updates it); a follow-up only seeds the new one; without either, a draft of the same
// patient is offered. Unsaved work is reported through the inputs' onUnsavedWorkChanged.
// Opening another patient from the workspace asks before unsaved work is left behind.
//
// Object names: "prescriptionWorkspacePage"; fields "rxPatientName", "rxPatientAge",
// "rxPatientGender", "rxPatientPhone", "rxSection_<key>", "rxAdvice"; "rxMedicineList";
// "rxGenderMissingChip", "rxSafetyNotice"; "rxSaveButton", "rxSaveStatus".

#include "screens/dashboard/dashboard_pages.h"
#include "services/prescription/prescription_save_service.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace orvanta {

class ActivePrescriptionProvider;
class AiJobProvider;
class DraftService;
class PrescriptionDraftKeeper;
class PrescriptionWorkspaceState;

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
        // The main window's toast; the footer shows the message in any case.
        std::function<void(const QString &text, const QString &colour, int durationMs)> toast;
        std::chrono::milliseconds autosave = std::chrono::seconds(30);
        // The background AI jobs register: the page hands it its job openers after its first
        // frame and withdraws them when it goes. May be null.
        AiJobProvider *aiJobs = nullptr;
        // Opens an AI surface ("aiTools", "chat", "scribe") over the workspace; may be empty
        // until those surfaces exist.
        std::function<void(const QString &surface)> openAiSurface;
        // Builds the medicine list over the state (cards, advice lines, safety strip); null:
        // the plain list and advice box.
        std::function<QWidget *(PrescriptionWorkspaceState &state, QWidget *parent)> medicineList;
        // Keeps the services the pointers above point to alive as long as the page.
        std::shared_ptr<void> owner;
    };

    PrescriptionWorkspacePage(Deps deps, PrescriptionPageInputs inputs, QWidget *parent = nullptr);
    ~PrescriptionWorkspacePage() override;

    PrescriptionWorkspaceState &state() { return *_state; }

    bool hasMeaningfulWork() const override;
    QCoro::Task<bool> savePrescription() override;
    void addMedicine(const Medicine &medicine) override;

    // Save & Print's save: waits for the upload attempt.
    QCoro::Task<PrescriptionSaveService::Outcome> save(bool waitForSync);
    // Another patient from inside the workspace: asks first when there is unsaved work (save,
    // leave or stay); true when the request went on to the main window.
    QCoro::Task<bool> openAnotherPatient(CreateRxRequest request);

private:
    void _makeModel();
    void _start();
    void _build();
    void _buildPatientBlock(QWidget *body, QVBoxLayout *column);
    void _buildFooter(QVBoxLayout *outer);
    void _loadInputs();
    void _connectState();
    void _redrawPatient();
    void _redrawSection(const QString &key);
    void _redrawMedicines();
    void _redrawAdvice();
    void _redrawNotices();
    void _patientEdited();
    void _showMessage(const PrescriptionSaveService::Message &message);
    void _registerJobOpeners();
    void _withdrawJobOpeners();

    Deps _deps;
    PrescriptionPageInputs _inputs;
    PrescriptionWorkspaceState *_state = nullptr;
    PrescriptionDraftKeeper *_keeper = nullptr;
    // Shared with a save in flight, which keeps it alive if the page goes first.
    std::shared_ptr<PrescriptionSaveService> _saver;

    QLineEdit *_name = nullptr;
    QLineEdit *_age = nullptr;
    QComboBox *_gender = nullptr;
    QLineEdit *_phone = nullptr;
    QLabel *_patientId = nullptr;
    QLabel *_genderChip = nullptr;
    QLabel *_safetyNotice = nullptr;
    QHash<QString, QPlainTextEdit *> _sections;
    QPlainTextEdit *_advice = nullptr;
    QListWidget *_medicines = nullptr;
    QPushButton *_saveButton = nullptr;
    QLabel *_status = nullptr;
};

} // namespace orvanta
