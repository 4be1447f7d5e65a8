#pragma once
// Keeps the drug-safety findings of the prescription being written current while the doctor
// writes. The medicine list hands it the lines, patient, allergens and diagnoses after every
// change (setInputs); the strip decides what the change needs:
//
//   a line added, removed, reordered or renamed   refresh with an interaction and duplicate
//                                                 check of what was added or removed
//   a line removed (any way: card, search)        the checks are reset and re-run in full, so
//                                                 a duplicate warning of two same-generic lines
//                                                 goes when one of them goes
//   a dose, schedule, duration or form edited     refresh without an interaction check (dose
//                                                 range, paediatric, renal and hepatic read doses)
//   allergens or patient changed                  refresh without an interaction check
//
// A refresh waits 180 ms after the last change (450 ms while the search overlay is open;
// closing the overlay refreshes at once). It starts the checks without waiting for them,
// then runs the sixteen safety computations in a fixed order, keeping a result only when the
// equality tests find it changed (resultChanged for each kept one), and hands the alert
// sections up when their signature of ids and counts changed.
//
// Missing services (null) count as missing inputs: their results stay empty. Event loop only;
// the timer and the after-frame steps do nothing once the strip is gone.

#include "models/medicine/medicine.h"
#include "models/safety/prescription_alert_section.h"
#include "services/safety/safety_results.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class AllergyCrossCheckService;
class AnticholinergicBurdenService;
class BestPracticeRuleService;
class ChronicMedDuplicateService;
class ChronicMedMonitoringService;
class ChronicRegimeOptimiserService;
class DoseRangeService;
class DuplicateGroupTriggerService;
class GeriatricSafetyService;
class HepaticDoseService;
class InteractionTriggerService;
class LabFlagService;
class PatientSafetyFlagService;
class PediatricDoseService;
class PediatricParenteralDoseService;
class PregnancyLactationService;
class RefreshTimer;
class RenalDoseService;
class SavedPatient;
class VaccineHistoryService;
class VaccineScheduleService;

struct SafetyInputs
{
    QList<Medicine> medicines;
    std::shared_ptr<const SavedPatient> patient;
    std::optional<QString> prescriptionUuid;
    QStringList allergens;
    QStringList diagnoses;
};

struct SafetyServices
{
    const ChronicMedDuplicateService *chronicMedDuplicates = nullptr;
    const PatientSafetyFlagService *patientSafetyFlags = nullptr;
    const AllergyCrossCheckService *allergies = nullptr;
    const RenalDoseService *renal = nullptr;
    const HepaticDoseService *hepatic = nullptr;
    const PediatricDoseService *pediatric = nullptr;
    const PediatricParenteralDoseService *pedParenteral = nullptr;
    const GeriatricSafetyService *geriatric = nullptr;
    const AnticholinergicBurdenService *acb = nullptr;
    const PregnancyLactationService *pregLact = nullptr;
    const LabFlagService *labFlags = nullptr;
    const VaccineScheduleService *vaccineSchedule = nullptr;
    const DoseRangeService *doseRange = nullptr;
    const ChronicMedMonitoringService *chronicMonitoring = nullptr;
    const BestPracticeRuleService *bestPractice = nullptr;
    const ChronicRegimeOptimiserService *regimeOptimiser = nullptr;
    VaccineHistoryService *vaccineHistory = nullptr;
    InteractionTriggerService *interactions = nullptr;
    DuplicateGroupTriggerService *duplicates = nullptr;
};

class MedicineSafetyStrip : public QObject
{
    Q_OBJECT
public:
    struct Deps
    {
        SafetyServices services;
        // Receives the sections whenever their signature changed (the first time always).
        std::function<void(const QList<PrescriptionAlertSection> &)> onSections;
        // A short message to the doctor ("Recorded: BCG").
        std::function<void(const QString &)> notify;
        // Null: a QtRefreshTimer.
        std::function<std::unique_ptr<RefreshTimer>()> makeTimer;
        // Runs a step after the current frame; null: on the next turn of the event loop.
        std::function<void(std::function<void()>)> afterFrame;
        std::chrono::milliseconds debounce{180};
        std::chrono::milliseconds overlayDebounce{450};
        // Microseconds since the epoch, for vaccine record ids.
        std::function<qint64()> microsNow;
    };

    explicit MedicineSafetyStrip(Deps deps, QObject *parent = nullptr);
    ~MedicineSafetyStrip() override;

    // The first inputs: after the frame, a full check (two or more named lines) and the
    // sixteen computations, then the first sections (even none).
    void start(SafetyInputs inputs);
    // Every later change of the inputs.
    void setInputs(SafetyInputs inputs);
    // Closing refreshes at once.
    void setSearchOverlayOpen(bool open);
    bool searchOverlayOpen() const { return _searchOverlayOpen; }
    // Runs the pending refresh now.
    void flush();
    bool refreshPending() const;

    const SafetyResults &results() const { return _results; }
    QList<PrescriptionAlertSection> sections() const;
    const SafetyInputs &inputs() const { return _inputs; }

    // Stores that the finding's vaccine was given on `date`; the doctor is told "Recorded: "
    // only once the record is stored, else that it could not be recorded. Nothing without a
    // patient id.
    QCoro::Task<void> markVaccineGiven(VaccineFinding finding, QDate date);

    // The sixteen computations in their order, then the sections when changed.
    void recomputeAll();

Q_SIGNALS:
    // One stored result was replaced (`name`: "renal", "allergy", ...).
    void resultChanged(const QString &name);

private:
    void queueRefresh(const QSet<QString> &added, const QSet<QString> &removed, bool runInteraction, bool lineRemoved);
    void runChecks(QSet<QString> added, QSet<QString> removed, bool lineRemoved);
    void startFullChecks();
    void emitSectionsIfChanged();
    void later(std::function<void()> step);
    static bool doseChanged(const QList<Medicine> &before, const QList<Medicine> &after);

    void recomputeChronicMedWarnings();
    void recomputePatientSafetyFlags();
    void recomputeAllergyWarnings();
    void recomputeRenalDose();
    void recomputeHepaticDose();
    void recomputePediatricDose();
    void recomputePediatricParenteralDose();
    void recomputeGeriatricSafety();
    void recomputeAnticholinergicBurden();
    void recomputePregLactSafety();
    void recomputeLabFlags();
    void recomputeVaccineSchedule();
    void recomputeDoseRange();
    void recomputeChronicMonitoring();
    void recomputeBestPractice();
    void recomputeRegimeOptimisation();

    template<typename T> void keep(T &held, T fresh, const char *name);
    template<typename T, typename Holds> void clear(T &held, Holds holdsAnything, const char *name);

    Deps _deps;
    SafetyInputs _inputs;
    SafetyResults _results;
    std::unique_ptr<RefreshTimer> _timer;
    QSet<QString> _pendingAdded;
    QSet<QString> _pendingRemoved;
    bool _pendingLineRemoved = false;
    QStringList _rowKeys;
    QSet<QString> _genericKeys;
    bool _searchOverlayOpen = false;
    std::optional<QString> _lastSignature;
};

} // namespace orvanta
