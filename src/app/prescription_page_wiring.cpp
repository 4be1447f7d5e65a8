#include "app/prescription_page_wiring.h"

#include "app/composition.h"
#include "models/auth/user_model.h"
#include "providers/active_prescription_provider.h"
#include "providers/ai_job_provider.h"
#include "screens/prescription/prescription_workspace_page.h"
#include "services/audit/access_audit_service.h"
#include "services/auth/auth_provider.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/database/store_deps.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/patient/patient_service.h"
#include "services/prescription/appointment_patient_binder.h"
#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_post_save_steps.h"
#include "services/prescription/prescription_version_service.h"
#include "services/sync/sync_service.h"

namespace orvanta {

namespace {

QCoro::Task<void> savePatientIfOpen(PatientDatabaseService *patients, QJsonObject map)
{
    if (patients->isInitialized()) {
        auto saving = patients->savePatient(std::move(map));
        co_await saving;
    }
}

std::shared_ptr<AppointmentPatientBinder> appointmentPatients(Composition &s)
{
    return std::make_shared<AppointmentPatientBinder>(AppointmentPatientBinder::Deps{
        .createPatient
        = [reg = &s.patientRegister()](PatientService::CreateInput in) { return reg->createPatient(std::move(in)); },
        .readIds = [prefs = &s.preferences(), doctor = &s.doctor()](
                       QString key) { return DoctorScopedPrefs(*prefs, *doctor).getStringList(key); },
        .writeIds = [prefs = &s.preferences(), doctor = &s.doctor()](
                        QString key, QStringList ids) { DoctorScopedPrefs(*prefs, *doctor).setStringList(key, ids); },
        .savePatient
        = [patients = &s.patients()](QJsonObject map) { return savePatientIfOpen(patients, std::move(map)); },
        .startWaitLimit = {}});
}

PrescriptionSaveService::Deps saveDeps(Composition &s)
{
    PrescriptionSaveService::Deps d;
    d.prescriptions = &s.prescriptions();
    d.keepVersion = [versions = &s.versions()](QString id, QJsonObject snapshot, QString summary) {
        return versions->recordVersion(std::move(id), std::move(snapshot), std::move(summary));
    };
    d.doctor = [auth = &s.auth()]() -> std::optional<PrescriptionSaveService::DoctorFields> {
        const auto user = auth->user();
        if (!user)
            return std::nullopt;
        return PrescriptionSaveService::DoctorFields{user->name, user->registrationNumber, user->specialization,
                                                     user->qualification};
    };
    d.upload = [prescriptions = &s.prescriptions(), sync = &s.sync()](QString id) -> QCoro::Task<bool> {
        auto record = prescriptions->getPrescriptionById(id);
        if (!record)
            co_return false;
        auto uploading = sync->syncSinglePrescription(record);
        const bool uploaded = co_await uploading;
        sync->scheduleSoonPatientDelta();
        co_return uploaded;
    };
    d.patientSaved = [patients = &s.patients()](PrescriptionPatientInfo p) -> QCoro::Task<void> {
        if (patients->isInitialized()) {
            auto ensuring
                = patients->ensurePatientForSync({p.patientId(), p.internalPatientId(), p.name(), p.phone(), p.age(),
                                                  p.gender().isEmpty() ? std::nullopt : std::optional(p.gender())});
            co_await ensuring;
        }
        auto visiting = patients->updateLastVisit(p.patientId(), p.internalPatientId());
        co_await visiting;
    };
    d.clearDraft
        = [drafts = &s.drafts()](std::optional<QString> owner) { return drafts->clearDraft(std::move(owner)); };
    d.audit = [audit = &s.accessAudit()](QString patientId, QString event) {
        database_detail::startLogged(audit->record(patientId, event, QStringLiteral("Prescription")),
                                     QStringLiteral("PrescriptionWorkspace.audit:"));
    };
    d.awaitAppointmentPatient = [binder = appointmentPatients(s)](QPointer<PrescriptionWorkspaceState> state) {
        return binder->awaitPatientId(std::move(state));
    };
    // Reminders, monitoring, follow-up suggestions and appointment completion join here as
    // their subsystems arrive; until then only the no-follow-up notice runs.
    d.afterSave
        = std::make_shared<PrescriptionPostSaveSteps>(PrescriptionPostSaveSteps::Deps{.patients = &s.patients()});
    return d;
}

} // namespace

DashboardPageFactory<DashboardPage::prescription> prescriptionPageFactory(Composition &services)
{
    return [services = &services](const PrescriptionPageInputs &inputs, QWidget *parent) -> QWidget * {
        PrescriptionWorkspacePage::Deps deps;
        deps.drafts = &services->drafts();
        deps.save = saveDeps(*services);
        deps.activeRx = &services->activePrescription();
        deps.aiJobs = &services->aiJobs();
        return new PrescriptionWorkspacePage(std::move(deps), inputs, parent);
    };
}

} // namespace orvanta
