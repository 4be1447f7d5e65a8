#include "services/startup/heavy_boot_sequence.h"

#include "services/audit/access_audit_service.h"
#include "services/auth/session_audit_service.h"
#include "services/database/appointment_database_service.h"
#include "services/database/database_links.h"
#include "services/database/medicine_database_service.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/medicine/medicine_advice_service.h"
#include "services/notifications/notification_service.h"
#include "services/prescription/prescription_record_wiring.h"
#include "services/settings/reference_manufacturer_service.h"
#include "services/startup/boot_service.h"
#include "services/sync/sync_service.h"

namespace orvanta {

namespace {
QCoro::Task<void> noWork() { co_return; }

// A doctor's own store opens at start only when a doctor is already signed in; otherwise the
// sign-in's per-user set-up opens it.
BootAction perDoctor(QCoro::Task<void> (*open)())
{
    return [open]() -> QCoro::Task<void> {
        if (!DatabaseLinks::userId())
            return noWork();
        return open();
    };
}
} // namespace

// Steps run one after another; each logs its own failure and the next one runs. A service
// joins the sequence with one step line at its place in the order.
QCoro::Task<void> heavyBootSequence(BootService &boot)
{
    // Started early: the catalogue file is decoded on a worker while the stores open.
    MedicineDatabaseService::setReferenceManufacturerTest(&ReferenceManufacturerService::isReferenceManufacturer);
    const BootPrefetch medicines = boot.prefetch(&MedicineDatabaseService::loadDatabase);

    QList<QPair<QString, BootAction>> stores;
    stores.append({QStringLiteral("Prescriptions"), &PrescriptionDatabaseService::init});
    co_await boot.parallel(stores);
    // Own statements: g++ 12 destroys a capturing temporary inside co_await twice.
    auto appointments = boot.step(QStringLiteral("Appointments"), perDoctor(&AppointmentDatabaseService::init));
    co_await appointments;
    auto advice = boot.step(QStringLiteral("Medicine advice"), perDoctor(&MedicineAdviceService::init));
    co_await advice;
    auto patients = boot.step(QStringLiteral("Patients"), perDoctor(&PatientDatabaseService::init));
    co_await patients;
    auto templates = boot.step(QStringLiteral("Templates"), perDoctor(&prescription_wiring::openTemplateBox));
    co_await templates;
    co_await boot.step(QStringLiteral("Sync"), []() { return SyncService::instance().init(); });
    co_await boot.step(QStringLiteral("Access audit"), []() { return AccessAuditService::instance().init(); });
    co_await boot.step(QStringLiteral("Session audit"), []() { return SessionAuditService::instance().init(); });
    co_await boot.step(QStringLiteral("Reference manufacturers"), &ReferenceManufacturerService::init);
    // Its own statement: g++ 12 destroys a capturing temporary inside co_await twice.
    auto settling = boot.step(QStringLiteral("Medicine database"), [medicines]() { return medicines.settle(); });
    co_await settling;
    co_await boot.step(QStringLiteral("Connectivity"), []() { return SyncService::instance().startConnectivity(); });
    // Shows its label only, so the splash screen moves on visibly before the notifications.
    co_await boot.step(QStringLiteral("Background tasks"), &noWork);
    co_await boot.step(QStringLiteral("Notifications"), &NotificationService::initialize);
}

} // namespace orvanta
