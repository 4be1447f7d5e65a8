#pragma once
// What signing a doctor in and out does beyond the sign-in state holder: start his session,
// bring his preferences over, open his stores, bind the sync to him; stop the sync and count
// his unsent work before he leaves. The composition root gives these to the AuthProvider.

#include "services/auth/auth_provider.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace orvanta {

class DoctorSessionHolder;
class Preferences;
class SyncPokeService;
class SyncService;
class UserDataIsolationService;

class SignInSteps
{
public:
    struct Deps
    {
        Preferences &prefs;
        DoctorSessionHolder &doctor;
        UserDataIsolationService &isolation;
        SyncService &sync;
        SyncPokeService &poke;
    };
    explicit SignInSteps(Deps deps);

    // The steps as the provider's hooks; they call into this object, which must outlive them.
    AuthProvider::Hooks hooks();

    // Per-user set-up for a doctor: his session, his preferences, his stores (the stores stay
    // closed while the master key is unavailable). A store that fails to open is logged and the
    // doctor still gets in.
    QCoro::Task<void> perUserSetup(QString userId);
    // The socket first: it must not start a delta sync while the timers wind down.
    QCoro::Task<void> stopSync();
    QCoro::Task<PendingUploads> countPendingUploads();
    QCoro::Task<void> clearCurrentUser();

private:
    Deps _deps;
};

} // namespace orvanta
