#pragma once
// The doctor's medicine usage as the backend reports it, one row per medicine, in his
// encrypted box "medicine_history" (key: the backend's medicine key; value: {"name", "form",
// "generic", "uses", "last_used"}), and its expansion into usage entries of the catalogue
// medicines of each row's brand. The expansion and the brand index are cached and rebuilt
// after a merge, a change of doctor or a change of the catalogue's size.

#include "models/medicine/medicine_data.h"
#include "models/medicine/medicine_usage.h"
#include "services/medicine/medicine_store_deps.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvanta {

class MedicineHistoryStore
{
public:
    using Catalogue = std::vector<MedicineData>;

    struct Deps
    {
        MedicineStoreDeps store;
        // The loaded medicine catalogue; empty before it is loaded.
        std::function<Catalogue()> catalogue;
    };

    explicit MedicineHistoryStore(Deps deps);
    MedicineHistoryStore(const MedicineHistoryStore &) = delete;
    MedicineHistoryStore &operator=(const MedicineHistoryStore &) = delete;

    QCoro::Task<void> init();
    // Stores the rows (a later row of the same key wins); rows without a key or a name, with
    // a key too long to store, or with fields of the wrong kind are skipped and logged.
    QCoro::Task<void> merge(QList<QJsonObject> rows);
    // The history as usage entries (not stored anywhere); each call may return the cached list.
    QCoro::Task<QList<std::shared_ptr<MedicineUsage>>> asUsage();

    // brand_strength_form, lower-cased, parts as given.
    static QString medicineKey(const QString &brand, const QString &strength, const QString &form);

private:
    using ValueBox = hoardex::Box<hoardex::HoardexValue>;
    const QHash<QString, QList<MedicineData>> &brandIndex(const Catalogue &catalogue);
    QList<MedicineData> catalogEntriesFor(const QString &name, const QString &form) const;

    Deps _deps;
    DoctorStoreBox<hoardex::HoardexValue> _box;
    std::optional<QString> _expandedFor; // the box name the expansion belongs to
    std::optional<QList<std::shared_ptr<MedicineUsage>>> _expanded;
    qsizetype _catalogueSize = -1;
    qsizetype _indexSize = -1;
    QHash<QString, QList<MedicineData>> _brandIndex;
};

} // namespace orvanta
