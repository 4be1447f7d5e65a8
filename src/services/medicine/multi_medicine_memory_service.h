#pragma once
// The combination memory: per primary medicine, the last ten combinations the doctor wrote
// (one of them the default), in the signed-in doctor's encrypted box "multi_medicine_memory":
//
//   "med_" + sanitised primary id   list of combination maps
//   "index_" + companion id         primary ids whose stored combinations hold that companion
//   "generic_" + lower-cased generic primary ids whose stored combinations carry that generic
//
// The index lists follow the stored combinations: a primary id leaves an index list when its
// last combination holding that companion (or generic) is dropped or deleted, and an emptied
// list is removed. A stored value of the wrong shape fails the call, naming its key, and is
// never overwritten unread. Event loop thread only.

#include "models/medicine/multi_medicine_memory.h"
#include "services/medicine/medicine_store_deps.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class MultiMedicineMemoryService
{
public:
    static constexpr int kMaxCombinations = 10;

    explicit MultiMedicineMemoryService(MedicineStoreDeps deps);
    MultiMedicineMemoryService(const MultiMedicineMemoryService &) = delete;
    MultiMedicineMemoryService &operator=(const MultiMedicineMemoryService &) = delete;

    QCoro::Task<void> init();
    QCoro::Task<QList<MultiMedicineMemory>> getCombinationsForMedicine(QString primaryId);
    // Stores the combination as its primary's default (in place of a same one, else first).
    QCoro::Task<void> saveCombination(MultiMedicineMemory memory);
    // Every stored combination, newest first.
    QCoro::Task<QList<MultiMedicineMemory>> getAllCombinations();
    QCoro::Task<void> setAsDefault(QString primaryId, MultiMedicineMemory combination);
    QCoro::Task<void> removeDefault(QString primaryId);
    QCoro::Task<void> deleteCombination(QString primaryId, MultiMedicineMemory combination);
    // The medicine's own default, else a default of a primary that holds it as a companion,
    // else (with a generic) one of a primary of that generic.
    QCoro::Task<std::optional<MultiMedicineMemory>> getDefaultCombination(QString medicineId, QString genericName);

    // The primary ids listed under an index key ("index_x" or "generic_y").
    QCoro::Task<QStringList> indexEntries(QString indexKey);

private:
    using ValueBox = hoardex::Box<hoardex::HoardexValue>;
    QList<MultiMedicineMemory> readList(const ValueBox &box, const QString &key) const;
    QStringList readIds(const ValueBox &box, const QString &key) const;
    QCoro::Task<void> writeList(std::shared_ptr<ValueBox> box, QString key, QList<MultiMedicineMemory> list);
    QCoro::Task<void> reindex(std::shared_ptr<ValueBox> box, QString primaryId, QList<MultiMedicineMemory> before,
                              QList<MultiMedicineMemory> after);
    QCoro::Task<void> setIndexed(std::shared_ptr<ValueBox> box, QString indexKey, QString primaryId, bool listed);

    MedicineStoreDeps _deps;
    DoctorStoreBox<hoardex::HoardexValue> _box;
};

} // namespace orvanta
