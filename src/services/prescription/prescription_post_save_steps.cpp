#include "services/prescription/prescription_post_save_steps.h"

#include "models/appointment/appointment.h"
#include "models/patient/saved_patient.h"
#include "services/ai/follow_up_reminder_scheduler.h"
#include "services/clinical/appointment_completion_service.h"
#include "services/clinical/follow_up_suggestion_service.h"
#include "services/database/patient_database_service.h"
#include "services/database/store_deps.h"
#include "services/prescription/prescription_workspace_state.h"

#include <QDebug>
#include <QRegularExpression>

namespace orvanta {

namespace {

// Every argument by value: it runs on after the save, the page and the workspace are gone.
QCoro::Task<void> scheduleAutoFollowUp(FollowUpReminderScheduler *reminders,
                                       const FollowUpSuggestionService *suggestions, QStringList diagnoses,
                                       QList<ChronicMonitoringFinding> findings, PrescriptionPatientInfo patient,
                                       QDateTime now)
{
    try {
        const QList<FollowUpGroup> groups = suggestions->suggest(diagnoses, findings);
        if (groups.isEmpty())
            co_return;
        const qint64 days = PrescriptionPostSaveSteps::daysOf(groups.first());
        auto scheduling
            = reminders->scheduleForPatient(now.addSecs(qint64(days) * 24 * 3600), patient.patientId(), patient.name());
        co_await scheduling;
        qInfo().noquote() << "PrescriptionPostSaveSteps.autoFollowUp:" << patient.patientId() << "in" << days << "days";
    } catch (const std::exception &e) {
        qWarning().noquote() << "PrescriptionPostSaveSteps.autoFollowUp: failed —" << e.what();
    }
}

} // namespace

PrescriptionPostSaveSteps::PrescriptionPostSaveSteps(Deps deps) : _deps(std::move(deps)) {}

PrescriptionPostSaveSteps::Saved PrescriptionPostSaveSteps::savedOf(const PrescriptionWorkspaceState &state)
{
    return Saved{.patient = state.patientInfo(),
                 .drugs = state.drugLines(),
                 .diagnosis = state.clinicalData().diagnosis,
                 .followUpDate = state.followUpDate()};
}

qint64 PrescriptionPostSaveSteps::daysOf(const FollowUpGroup &group)
{
    if (group.dateUnit == QStringLiteral("সপ্তাহ"))
        return group.daysAfter * 7;
    if (group.dateUnit == QStringLiteral("মাস"))
        return group.daysAfter * 30;
    if (group.dateUnit == QStringLiteral("বছর"))
        return group.daysAfter * 365;
    return group.daysAfter;
}

QStringList PrescriptionPostSaveSteps::diagnosesOf(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\n,;]"));
    QStringList out;
    for (const QString &part : text.split(separators)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            out.append(trimmed);
    }
    return out;
}

QList<ChronicMonitoringFinding> PrescriptionPostSaveSteps::_findings(const Saved &saved) const
{
    if (!_deps.monitoring || saved.drugs.isEmpty())
        return {};
    try {
        const auto patient = _storedPatient(saved.patient);
        return _deps.monitoring->compute(saved.drugs, patient.get()).findings;
    } catch (const std::exception &e) {
        qWarning().noquote() << "PrescriptionPostSaveSteps.monitoring: failed —" << e.what();
        return {};
    }
}

std::shared_ptr<const SavedPatient> PrescriptionPostSaveSteps::_storedPatient(const PrescriptionPatientInfo &p) const
{
    if (!_deps.patients || !_deps.patients->isInitialized())
        return nullptr;
    if (const QString internal = p.internalPatientId().value_or(QString()); !internal.isEmpty())
        return _deps.patients->getPatientById(internal);
    if (p.patientId().isEmpty())
        return nullptr;
    if (auto byKey = _deps.patients->getPatientById(p.patientId()))
        return byKey;
    return _deps.patients->getPatientByDisplayId(p.patientId());
}

QCoro::Task<void> PrescriptionPostSaveSteps::afterStored(Saved saved)
{
    const QString patientId = saved.patient.patientId();
    // Without a patient id there is nobody to remind.
    if (patientId.isEmpty() || !_deps.reminders)
        co_return;
    if (saved.followUpDate) {
        database_detail::startLogged(
            _deps.reminders->scheduleForPatient(*saved.followUpDate, patientId, saved.patient.name()),
            QStringLiteral("PrescriptionPostSaveSteps.reminder:"));
        co_return;
    }
    // No date from the doctor: one derived from the diagnoses and the medicines to monitor.
    const QStringList diagnoses = diagnosesOf(saved.diagnosis);
    const QList<ChronicMonitoringFinding> findings = _findings(saved);
    if (!_deps.suggestions || (diagnoses.isEmpty() && findings.isEmpty()))
        co_return;
    database_detail::startLogged(
        scheduleAutoFollowUp(_deps.reminders, _deps.suggestions, diagnoses, findings, saved.patient, _deps.clock()),
        QStringLiteral("PrescriptionPostSaveSteps.autoFollowUp:"));
}

QCoro::Task<void> PrescriptionPostSaveSteps::completeAppointment(QPointer<PrescriptionWorkspaceState> state)
{
    if (!state || !state->boundAppointment() || !_deps.appointments)
        co_return;
    const std::shared_ptr<const Appointment> appointment = state->boundAppointment();
    AppointmentCompletionOutcome outcome = AppointmentCompletionOutcome::failed;
    try {
        auto completing = _deps.appointments->completeForSavedPrescription(appointment, state->patientInfo());
        outcome = co_await completing;
    } catch (const std::exception &e) {
        qWarning().noquote() << "PrescriptionPostSaveSteps.completeAppointment:" << appointment->id << "failed —"
                             << e.what();
    }
    qInfo().noquote() << "PrescriptionPostSaveSteps.completeAppointment:" << appointment->id << int(outcome);
    // Only the appointment that was completed is let go; the workspace may have been bound anew.
    if (outcome == AppointmentCompletionOutcome::completed && state && state->boundAppointment() == appointment)
        state->setBoundAppointment(nullptr);
}

} // namespace orvanta
