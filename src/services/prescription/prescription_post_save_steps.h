#pragma once
// What follows a stored prescription, besides the sync: the reminder of the follow-up date the
// doctor set, an automatic follow-up reminder derived from the diagnoses and the chronic-medicine
// monitoring findings when the doctor set no date, and the completion of the appointment the
// prescription was written for. (The alert chips of a save belong to the alert overlay.)
//
// Each step is best effort: its failure is logged and never turns a stored prescription into
// a failed save. Every dependency may be null; its step is then skipped. The reminders run on
// without being waited for and hold no reference to this object or the workspace. Event loop
// only.

#include "models/medicine/medicine.h"
#include "models/prescription/prescription_patient_info.h"
#include "services/safety/chronic_med_monitoring_service.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class AppointmentCompletionService;
class FollowUpGroup;
class FollowUpReminderScheduler;
class FollowUpSuggestionService;
class PatientDatabaseService;
class PrescriptionWorkspaceState;
class SavedPatient;

class PrescriptionPostSaveSteps
{
public:
    struct Deps
    {
        FollowUpReminderScheduler *reminders = nullptr;
        const ChronicMedMonitoringService *monitoring = nullptr;
        const FollowUpSuggestionService *suggestions = nullptr;
        AppointmentCompletionService *appointments = nullptr;
        // Where the patient's stored record is looked up for the monitoring rules; may be null.
        const PatientDatabaseService *patients = nullptr;
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };

    // The stored prescription as the steps need it, copied when it was stored: the workspace
    // may change or close while the steps run.
    struct Saved
    {
        PrescriptionPatientInfo patient;
        QList<Medicine> drugs;
        QString diagnosis;
        std::optional<QDateTime> followUpDate;
    };
    static Saved savedOf(const PrescriptionWorkspaceState &state);

    explicit PrescriptionPostSaveSteps(Deps deps);

    // The reminders. Never throws.
    QCoro::Task<void> afterStored(Saved saved);
    // Completes the bound appointment; once completed the workspace lets go of it, so a later
    // save does not complete it again. Never throws.
    QCoro::Task<void> completeAppointment(QPointer<PrescriptionWorkspaceState> state);

    // The diagnosis text's parts between newlines, commas and semicolons, trimmed, blanks dropped.
    static QStringList diagnosesOf(const QString &text);
    // A group's interval in days: weeks of 7, months of 30, years of 365 days.
    static qint64 daysOf(const FollowUpGroup &group);

private:
    QList<ChronicMonitoringFinding> _findings(const Saved &saved) const;
    // By internal id, else by patient id as key or display id; null when not stored or the
    // store is closed.
    std::shared_ptr<const SavedPatient> _storedPatient(const PrescriptionPatientInfo &patient) const;

    Deps _deps;
};

} // namespace orvanta
