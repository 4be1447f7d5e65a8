#pragma once
// The one boot sequence: opens the services' boxes and loads what the first screens need,
// step by labelled step, after the window is up. Run it through BootService::start.

#include <QCoro/QCoroTask>

namespace orvanta {

class AccessAuditService;
class AppointmentDatabaseService;
class BootService;
class DoctorSessionHolder;
class MedicineAdviceService;
class MedicineDatabaseService;
class NotificationService;
class PatientDatabaseService;
class PrescriptionDatabaseService;
class PrescriptionTemplateService;
class ReferenceManufacturerService;
class SessionAuditService;
class SyncService;

// The services the sequence starts; they outlive it.
struct HeavyBootDeps
{
    const DoctorSessionHolder &doctor;
    MedicineDatabaseService &medicines;
    PrescriptionDatabaseService &prescriptions;
    AppointmentDatabaseService &appointments;
    MedicineAdviceService &advice;
    PatientDatabaseService &patients;
    PrescriptionTemplateService &templates;
    SyncService &sync;
    AccessAuditService &accessAudit;
    SessionAuditService &sessionAudit;
    ReferenceManufacturerService &referenceManufacturers;
    NotificationService &notifications;
};

QCoro::Task<void> heavyBootSequence(BootService &boot, HeavyBootDeps deps);

} // namespace orvanta
