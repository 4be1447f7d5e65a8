#pragma once
// The services of the program over a folder of a test's own, wired as the composition root
// wires them: the record store and its opener, the key manager, the doctor's stores, the sync
// service and its parts, the offline credentials, the data clearing and the sign-in steps.
// For tests that run the real steps end to end; the keychain and the preferences are the
// test's.

#include "hoardex/hoardex.h"
#include "services/api/api_service.h"
#include "services/auth/offline_auth_service.h"
#include "services/auth/sign_in_steps.h"
#include "services/clinical/tab_order_service.h"
#include "services/config/encryption_key_manager.h"
#include "services/config/user_data_isolation_service.h"
#include "services/database/appointment_database_service.h"
#include "services/database/database_clear_service.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"
#include "services/medicine/medicine_advice_service.h"
#include "services/patient/patient_service.h"
#include "services/prescription/doctor_box.h"
#include "services/prescription/prescription_template_service.h"
#include "services/session/doctor_session_holder.h"
#include "services/sync/connectivity_service.h"
#include "services/sync/online_mode_service.h"
#include "services/sync/patient_conflict_store.h"
#include "services/sync/sync_poke_service.h"
#include "services/sync/sync_service.h"

#include <QCoreApplication>
#include <QDateTime>

#include <functional>

namespace orvanta::test {

class ServiceGraph
{
public:
    struct Options
    {
        QString folder;
        SecureKeyStore &keychain;
        Preferences &prefs;
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
        int bcryptCost = 4;
        ApiService::Timing apiTiming = {};
    };

    explicit ServiceGraph(Options o)
        : _o(std::move(o)), engine(initialised(_o.folder)), opener({*engine, _o.folder}),
          keys({_o.keychain, opener, _o.folder}), isolation({_o.prefs, doctor}),
          api({_o.prefs, _o.keychain, _o.apiTiming}), tabOrder({_o.prefs, doctor, api}), prescriptions({store()}),
          patients({store(), prescriptions}), appointments(store()), advice(store()), templates(templateDeps()),
          offline({_o.keychain, opener, _o.clock, _o.bcryptCost}), onlineMode(_o.prefs), poke({api}),
          patientRegister({patients, onlineMode, api}), sync(syncDeps()),
          clearing({opener, doctor, patients, prescriptions, appointments, _o.prefs, _o.keychain, api, poke}),
          steps({_o.prefs, doctor, isolation, keys, opener, patients, prescriptions, appointments, advice, templates,
                 clearing, sync, poke})
    {}

    ~ServiceGraph()
    {
        // A run the sync started by itself must not outlive the stores it works on.
        for (int i = 0; i < 200 && sync.hasRunsUnderWay(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    StoreDeps store()
    {
        return StoreDeps{opener, doctor, [this]() { return keys.masterKeyBytes(); }, _o.clock};
    }

private:
    static std::unique_ptr<hoardex::HoardexImpl> initialised(const QString &folder)
    {
        auto e = std::make_unique<hoardex::HoardexImpl>();
        e->init(folder);
        return e;
    }
    PrescriptionTemplateService::Deps templateDeps()
    {
        registerAdapterOnce<PrescriptionTemplateAdapter>(*engine);
        return {catalogueDoctorBox<PrescriptionTemplate>(opener, QString::fromLatin1(box_names::kPrescriptionTemplates),
                                                         [this]() { return keys.masterKeyBytes(); }),
                [this] { return doctor.userId(); }, _o.clock};
    }
    SyncService::Deps syncDeps()
    {
        SyncService::Deps d;
        d.api = &api;
        d.onlineMode = &onlineMode;
        d.monitor = &monitor;
        d.poke = &poke;
        d.conflicts = &conflicts;
        d.tabOrder = &tabOrder;
        d.opener = &opener;
        d.patients = &patients;
        d.prescriptions = &prescriptions;
        d.appointments = &appointments;
        d.templates = &templates;
        d.masterKey = [this]() { return keys.masterKeyBytes(); };
        d.advice = &advice;
        d.patientRegister = &patientRegister;
        d.probe = []() -> QCoro::Task<bool> { co_return false; };
        d.doctorId = [this] { return doctor.userId(); };
        d.clock = _o.clock;
        return d;
    }

    Options _o;

public:
    DoctorSessionHolder doctor;
    std::unique_ptr<hoardex::HoardexImpl> engine;
    SafeHoardex opener;
    EncryptionKeyManager keys;
    UserDataIsolationService isolation;
    ApiService api;
    TabOrderService tabOrder;
    PrescriptionDatabaseService prescriptions;
    PatientDatabaseService patients;
    AppointmentDatabaseService appointments;
    MedicineAdviceService advice;
    PrescriptionTemplateService templates;
    OfflineAuthService offline;
    OnlineModeService onlineMode;
    ConnectivityService monitor;
    PatientConflictStore conflicts;
    SyncPokeService poke;
    PatientService patientRegister;
    SyncService sync;
    DatabaseClearService clearing;
    SignInSteps steps;
};

} // namespace orvanta::test
