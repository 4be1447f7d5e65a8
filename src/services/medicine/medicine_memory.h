#pragma once
// The medicine memory services of one running application, built once with their
// dependencies and kept together: dose memory and its lookup, derived and generic defaults,
// the default resolver, combinations, usage and its server history, custom medicines, groups
// and the two syncs. Every store follows the doctor signed in at the start of each call.
//
// The owner builds it at start-up, opens the doctor's stores after each sign-in
// (openForDoctor), starts syncOnSignIn, and gives the sign-out reset clearOnSignOut.

#include "services/api/api_service.h"
#include "services/medicine/custom_medicine_service.h"
#include "services/medicine/custom_medicine_sync_service.h"
#include "services/medicine/default_dose_resolver.h"
#include "services/medicine/derived_dose_store.h"
#include "services/medicine/dose_memory_service.h"
#include "services/medicine/dose_memory_sync_service.h"
#include "services/medicine/generic_dose_default_service.h"
#include "services/medicine/medicine_dose_lookup.h"
#include "services/medicine/medicine_group_service.h"
#include "services/medicine/medicine_history_store.h"
#include "services/medicine/medicine_usage_service.h"
#include "services/medicine/multi_medicine_memory_service.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace orvanta {

class Preferences;

class MedicineMemory
{
public:
    struct Deps
    {
        MedicineStoreDeps store;
        // Outlives this.
        ApiService *api = nullptr;
        std::function<Preferences &()> prefs;
        std::function<QString()> baseUrl;
        std::function<MedicineHistoryStore::Catalogue()> catalogue;
        std::function<std::optional<QString>()> loadGenericDefaults;
        std::function<std::optional<QString>()> preIsolationOwner;
    };

    explicit MedicineMemory(Deps deps);
    MedicineMemory(const MedicineMemory &) = delete;
    MedicineMemory &operator=(const MedicineMemory &) = delete;

    DoseMemoryService &doses() { return _doses; }
    MedicineDoseLookup &lookup() { return _lookup; }
    DerivedDoseStore &derived() { return _derived; }
    GenericDoseDefaultService &generics() { return _generics; }
    DefaultDoseResolver &resolver() { return _resolver; }
    MultiMedicineMemoryService &combinations() { return _combinations; }
    MedicineHistoryStore &history() { return _history; }
    MedicineUsageService &usage() { return _usage; }
    CustomMedicineService &customMedicines() { return _custom; }
    CustomMedicineSyncService &customSync() { return _customSync; }
    MedicineGroupService &groups() { return _groups; }
    DoseMemorySyncService &doseSync() { return _doseSync; }

    // Opens the signed-in doctor's stores; each failure is logged and the rest still open.
    QCoro::Task<void> openForDoctor();
    // Opens the stores, then syncs default doses and custom medicines (up, then down).
    QCoro::Task<void> syncOnSignIn();

private:
    Deps _deps;
    DoseMemoryService _doses;
    DoseMemorySyncService _doseSync;
    MedicineDoseLookup _lookup;
    DerivedDoseStore _derived;
    GenericDoseDefaultService _generics;
    DefaultDoseResolver _resolver;
    MultiMedicineMemoryService _combinations;
    MedicineHistoryStore _history;
    MedicineUsageService _usage;
    CustomMedicineService _custom;
    CustomMedicineSyncService _customSync;
    MedicineGroupService _groups;
};

} // namespace orvanta
