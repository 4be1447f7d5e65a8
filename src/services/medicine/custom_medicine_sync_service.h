#pragma once
// Carries the doctor's custom medicines to and from the backend.
//
//   upload    POST <base>/api/rx/custom-medicines/sync {"medicines": [<= 200 items]}, in batches;
//             the server ids of each confirmed batch are stored before the next is sent
//   download  GET <base>/api/rx/custom-medicines?limit=200&offset=n[&created_since=cursor]
//
// Both work for the doctor signed in when they start: his box, his preference keys
// ("u_<id>_custom_medicine_server_id_map", "u_<id>_custom_medicine_last_sync"), and a
// request only while he is still the one signed in (the REST client carries his token);
// when another doctor signs in meanwhile the run stops. The download cursor is only ever a
// time the server reported: a page without "server_time" keeps the previous cursor. A page of
// the wrong shape applies nothing and keeps the cursor; a single item of the wrong shape, or
// whose identity is too long to store, is skipped and logged. Nothing throws to the caller.

#include "services/medicine/medicine_store_deps.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <functional>

namespace orvanta {

class ApiService;
class CustomMedicineService;
class Preferences;

class CustomMedicineSyncService
{
public:
    static constexpr int kBatchSize = 200;
    static inline const QString kServerIdMapKey = QStringLiteral("custom_medicine_server_id_map");
    static inline const QString kLastSyncKey = QStringLiteral("custom_medicine_last_sync");

    struct Deps
    {
        MedicineStoreDeps store;
        CustomMedicineService &medicines;
        ApiService &api;
        std::function<Preferences &()> prefs;
        // The backend's base address (API_BASE_URL).
        std::function<QString()> baseUrl;
    };

    explicit CustomMedicineSyncService(Deps deps) : _deps(std::move(deps)) {}

    QCoro::Task<void> syncOnStartup();
    QCoro::Task<void> uploadCustomMedicines();
    QCoro::Task<void> downloadCustomMedicines();
    // Forgets the signed-in doctor's server ids and cursor; his medicines stay.
    QCoro::Task<void> clearAllOnLogout();

    QHash<QString, QString> loadServerIdMap(const QString &doctorId) const;

private:
    QCoro::Task<void> upload(QString doctorId);
    QCoro::Task<void> download(QString doctorId);
    void storeServerIdMap(const QString &doctorId, const QHash<QString, QString> &map) const;
    bool stillSignedIn(const QString &doctorId) const;
    QString url() const;

    Deps _deps;
    bool _uploading = false;
    bool _downloading = false;
};

} // namespace orvanta
