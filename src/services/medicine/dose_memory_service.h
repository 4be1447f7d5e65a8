#pragma once
// The dose memory: per medicine, the doses the doctor has written (at most ten, in ranking
// order), kept in the signed-in doctor's encrypted box "dose_memory".
//
//   key    "med_" + the medicine id with every character but a-z, A-Z, 0-9 as "_"
//   value  list of DoseMemory maps, written whole by every change
//
// A value that is not a list of maps fails the call that reads it with a FormatError naming
// its key, and is never overwritten unread. Every operation first opens the box of the doctor
// signed in at that moment (NoDoctorError without one). Event loop thread only.

#include "models/medicine/dose_memory.h"
#include "services/medicine/medicine_store_deps.h"

#include "hoardex/binary/hoardex_value.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace orvanta {

class DoseMemoryService
{
public:
    static constexpr int kMaxDosesPerMedicine = 10;

    explicit DoseMemoryService(MedicineStoreDeps deps);
    DoseMemoryService(const DoseMemoryService &) = delete;
    DoseMemoryService &operator=(const DoseMemoryService &) = delete;

    // Opens the doctor's box when it is not open and then converts legacy pipe dosages.
    QCoro::Task<void> init();

    // The doses under the id's key, in ranking order; empty when the key is absent.
    QCoro::Task<QList<DoseMemory>> getDosesForMedicine(QString medicineId);
    // The same for every stored key equal to the id's key ignoring letter case.
    QCoro::Task<QList<DoseMemory>> getDosesForMedicineAnyCase(QString medicineId);
    QCoro::Task<std::optional<DoseMemory>> getDefaultDose(QString medicineId);
    // Doses of every key whose lower-cased text contains the name's needle (a browsing aid;
    // never used to find one medicine's own doses).
    QCoro::Task<QList<DoseMemory>> getDosesContainingName(QString name);

    // Stores the dose at the front of its medicine's list (low-value doses are dropped; a
    // dose equal in dosage and advice to a stored one counts as a repeat of it).
    QCoro::Task<void> saveDose(DoseMemory dose);
    QCoro::Task<void> incrementUsage(QString medicineId, DoseMemory dose);
    QCoro::Task<void> setAsDefault(QString medicineId, DoseMemory dose);
    QCoro::Task<void> deleteDose(QString medicineId, DoseMemory dose);

    enum class ReplaceResult { replaced, emptyDose, notFound };
    // An edit of one remembered dose, in one write: the stored entry equal to `old` (dosage
    // and advice) takes the new dosage and advice and the time now, and keeps its place, its
    // default flag and its usage count; another entry that already held the new dose merges
    // into it. An edit that leaves no dose worth keeping (emptyDose) or finds no entry
    // (notFound) writes nothing.
    QCoro::Task<ReplaceResult> replaceDose(QString medicineId, DoseMemory old, QString dosage, QString advice);
    QCoro::Task<void> removeDefault(QString medicineId);

    // Every stored key with its value, in key order (the upload reads these).
    QCoro::Task<std::vector<std::pair<QString, hoardex::HoardexValue>>> entries();

    static QString _getMedicineKey(const QString &medicineId);
    // Legacy pipe dosage strings of the medicine editor as display text.
    static QString _pipeDosageToDisplay(const QString &text);
    static QString _singlePipeRowToDisplay(const QString &row);
    static QString _intToBangla(int code);

private:
    using ValueBox = hoardex::Box<hoardex::HoardexValue>;

    QCoro::Task<std::shared_ptr<ValueBox>> openBox();
    QList<DoseMemory> readList(const ValueBox &box, const QString &key) const;
    QCoro::Task<void> writeList(std::shared_ptr<ValueBox> box, QString key, QList<DoseMemory> list);
    QCoro::Task<void> migrateLegacyRecords(std::shared_ptr<ValueBox> box);
    void indexKeys(const ValueBox &box);

    MedicineStoreDeps _deps;
    DoctorStoreBox<hoardex::HoardexValue> _box;
    // Stored keys by their lower-cased text, for the box indexed last.
    QHash<QString, QStringList> _keysByLower;
    const ValueBox *_indexed = nullptr;
};

} // namespace orvanta
