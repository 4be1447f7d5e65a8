#pragma once
// The one boot sequence: opens the services' boxes and loads what the first screens need,
// step by labelled step, after the window is up. Run it through BootService::start.

#include <QCoro/QCoroTask>

namespace orvanta {

class AccessAuditService;
class BootService;
class DoctorSessionHolder;
class SyncService;

// The services the sequence starts; they outlive it.
struct HeavyBootDeps
{
    const DoctorSessionHolder &doctor;
    SyncService &sync;
    AccessAuditService &accessAudit;
};

QCoro::Task<void> heavyBootSequence(BootService &boot, HeavyBootDeps deps);

} // namespace orvanta
