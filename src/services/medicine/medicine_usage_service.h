#pragma once
// How often the doctor picks each medicine, and his pins, in his encrypted box
// "medicine_usage" (MedicineUsage records under brand_strength_form lower-cased), merged on
// request with the usage history the backend reports (MedicineHistoryStore).
//
// A box that will not open is never deleted: the safe opener copies a damaged box aside and
// keeps what it can read; any other failure (a lock another process holds) is logged, the
// operations answer empty and do nothing, and the next init tries again. Event loop thread only.

#include "models/medicine/medicine_usage.h"
#include "services/medicine/medicine_store_deps.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace orvanta {

class MedicineHistoryStore;

class MedicineUsageService
{
public:
    using Entries = QList<std::shared_ptr<MedicineUsage>>;

    static constexpr int kMostUsedLimit = 100;
    static constexpr int kRecentLimit = 50;
    static constexpr qint64 kRecentSeconds = 2592000;

    struct Deps
    {
        MedicineStoreDeps store;
        MedicineHistoryStore *history = nullptr;
    };

    explicit MedicineUsageService(Deps deps);
    MedicineUsageService(const MedicineUsageService &) = delete;
    MedicineUsageService &operator=(const MedicineUsageService &) = delete;

    // Opens the doctor's box; true when it is open. Never throws.
    QCoro::Task<bool> init();

    QCoro::Task<void> trackMedicineUsage(QString company, QString dosageForm, QString genericName, QString brandName,
                                         QString strength);
    QCoro::Task<void> togglePin(QString brandName, QString strength, QString dosageForm);
    QCoro::Task<Entries> getPinnedMedicines();
    QCoro::Task<Entries> getMostUsedMedicines();
    QCoro::Task<Entries> getAllUsedWithHistory();
    QCoro::Task<Entries> getMostUsedWithHistory(int limit);
    QCoro::Task<Entries> getRecentlyUsedWithHistory();

    static void sortMostUsed(Entries &entries, const QDateTime &now);
    static void sortRecent(Entries &entries, const QDateTime &now);

private:
    using UsageBox = hoardex::Box<MedicineUsage>;
    QCoro::Task<std::shared_ptr<UsageBox>> openedBox();
    Entries localEntries(const UsageBox &box) const;

    Deps _deps;
    DoctorStoreBox<MedicineUsage> _box;
};

} // namespace orvanta
