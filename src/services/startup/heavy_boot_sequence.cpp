#include "services/startup/heavy_boot_sequence.h"

#include "services/audit/access_audit_service.h"
#include "services/auth/session_audit_service.h"
#include "services/database/appointment_database_service.h"
#include "services/database/medicine_database_service.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/medicine/medicine_advice_service.h"
#include "services/notifications/notification_service.h"
#include "services/prescription/prescription_template_service.h"
#include "services/session/doctor_session_holder.h"
#include "services/settings/reference_manufacturer_service.h"
#include "services/startup/boot_service.h"
#include "services/sync/sync_service.h"

namespace orvanta {

namespace {
QCoro::Task<void> noWork() { co_return; }

// A doctor's own store opens at start only when a doctor is already signed in; otherwise the
// sign-in's per-user set-up opens it.
BootAction perDoctor(const DoctorSessionHolder &doctor, BootAction open)
{
    return [&doctor, open = std::move(open)]() -> QCoro::Task<void> {
        if (!doctor.current())
            return noWork();
        return open();
    };
}
} // namespace

// Steps run one after another; each logs its own failure and the next one runs. A service
// joins the sequence with one step line at its place in the order. Each step in its own
// statement: g++ 12 destroys a capturing temporary inside co_await twice.
QCoro::Task<void> heavyBootSequence(BootService &boot, HeavyBootDeps deps)
{
    MedicineDatabaseService *medicinesStore = &deps.medicines;
    PrescriptionDatabaseService *prescriptions = &deps.prescriptions;
    AppointmentDatabaseService *appointmentsStore = &deps.appointments;
    MedicineAdviceService *adviceStore = &deps.advice;
    PatientDatabaseService *patientsStore = &deps.patients;
    PrescriptionTemplateService *templatesStore = &deps.templates;
    SyncService *sync = &deps.sync;
    AccessAuditService *accessAudit = &deps.accessAudit;
    SessionAuditService *sessionAudit = &deps.sessionAudit;
    ReferenceManufacturerService *manufacturers = &deps.referenceManufacturers;

    // Started early: the catalogue file is decoded on a worker while the stores open.
    const BootPrefetch medicines = boot.prefetch([medicinesStore]() { return medicinesStore->loadDatabase(); });

    QList<QPair<QString, BootAction>> stores;
    stores.append({QStringLiteral("Prescriptions"), [prescriptions]() { return prescriptions->init(); }});
    co_await boot.parallel(stores);
    auto appointments = boot.step(QStringLiteral("Appointments"),
                                  perDoctor(deps.doctor, [appointmentsStore]() { return appointmentsStore->init(); }));
    co_await appointments;
    auto advice = boot.step(QStringLiteral("Medicine advice"),
                            perDoctor(deps.doctor, [adviceStore]() { return adviceStore->init(); }));
    co_await advice;
    auto patients = boot.step(QStringLiteral("Patients"),
                              perDoctor(deps.doctor, [patientsStore]() { return patientsStore->init(); }));
    co_await patients;
    auto templates = boot.step(QStringLiteral("Templates"),
                               perDoctor(deps.doctor, [templatesStore]() { return templatesStore->init(); }));
    co_await templates;
    auto syncInit = boot.step(QStringLiteral("Sync"), [sync]() { return sync->init(); });
    co_await syncInit;
    auto accessAuditInit = boot.step(QStringLiteral("Access audit"), [accessAudit]() { return accessAudit->init(); });
    co_await accessAuditInit;
    auto sessionAuditInit
        = boot.step(QStringLiteral("Session audit"), [sessionAudit]() { return sessionAudit->init(); });
    co_await sessionAuditInit;
    auto manufacturersInit
        = boot.step(QStringLiteral("Reference manufacturers"), [manufacturers]() { return manufacturers->init(); });
    co_await manufacturersInit;
    auto settling = boot.step(QStringLiteral("Medicine database"), [medicines]() { return medicines.settle(); });
    co_await settling;
    auto connectivity = boot.step(QStringLiteral("Connectivity"), [sync]() { return sync->startConnectivity(); });
    co_await connectivity;
    // Shows its label only, so the splash screen moves on visibly before the notifications.
    co_await boot.step(QStringLiteral("Background tasks"), &noWork);
    co_await boot.step(QStringLiteral("Notifications"),
                       [notifications = &deps.notifications]() { return notifications->initialize(); });
}

} // namespace orvanta
