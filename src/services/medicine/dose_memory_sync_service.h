#pragma once
// Carries the doctor's default doses between his devices through the backend.
//
//   upload    POST <base>/api/rx/medicine-usage/sync {"usage_data": [<= 200 rows]}: the
//             defaults he chose by hand, one per sync key
//   download  GET <base>/api/rx/medicine-usage?limit=500&offset=n[&updated_since=cursor]:
//             derived defaults go to the derived store, every row to the usage history
//
// Both work for the doctor signed in when they start and stop when another signs in. The
// download cursor ("u_<id>_dose_memory_last_sync") is only ever a time the server reported.
// A failed or malformed page applies nothing and keeps the cursor; a row of the wrong shape
// is skipped and logged. A second run of the same direction while one runs returns at once.
// Nothing throws to the caller.

#include "models/medicine/dose_memory.h"
#include "services/medicine/medicine_store_deps.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace orvanta {

class ApiService;
class DerivedDoseStore;
class DoseMemoryService;
class MedicineHistoryStore;
class Preferences;

class DoseMemorySyncService
{
public:
    static constexpr int kUploadBatch = 200;
    static constexpr int kPageSize = 500;
    static inline const QString kLastSyncKey = QStringLiteral("dose_memory_last_sync");

    struct Deps
    {
        MedicineStoreDeps store;
        DoseMemoryService &doses;
        DerivedDoseStore &derived;
        MedicineHistoryStore &history;
        ApiService &api;
        std::function<Preferences &()> prefs;
        std::function<QString()> baseUrl;
    };

    explicit DoseMemorySyncService(Deps deps) : _deps(std::move(deps)) {}

    QCoro::Task<void> uploadDefaults();
    QCoro::Task<void> downloadDefaults();
    QCoro::Task<void> syncOnStartup();
    QCoro::Task<void> clearAllOnLogout();

    // The upload rows of the doctor's hand-chosen defaults, one per sync key.
    QCoro::Task<QJsonArray> collectManualDefaults();
    // A downloaded row as a default dose; nothing when it carries none or has the wrong shape.
    static std::optional<DoseMemory> toDoseMemory(const QJsonObject &row, const QDateTime &now);

private:
    QCoro::Task<void> upload(QString doctorId);
    QCoro::Task<void> download(QString doctorId);
    bool stillSignedIn(const QString &doctorId) const { return _deps.store.doctor() == doctorId; }
    QString url() const;

    Deps _deps;
    bool _uploading = false;
    bool _downloading = false;
};

} // namespace orvanta
