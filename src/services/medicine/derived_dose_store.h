#pragma once
// Defaults the backend derived from the doctor's prescribing, grouped by the brand name
// without strength and units (the base key), in the doctor's encrypted box
// "derived_dose_defaults". A key's list is sorted by use, highest first, on every write; a
// key whose list becomes empty is deleted.
//
// Every operation but baseKey opens the box of the doctor signed in at its start (NoDoctorError
// without one). A value that is not a list reads as empty and is replaced at the next write of
// its key; a list element of the wrong shape fails the call, naming the key.

#include "models/medicine/dose_memory.h"
#include "services/medicine/medicine_store_deps.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

class DerivedDoseStore
{
public:
    explicit DerivedDoseStore(MedicineStoreDeps deps);
    DerivedDoseStore(const DerivedDoseStore &) = delete;
    DerivedDoseStore &operator=(const DerivedDoseStore &) = delete;

    QCoro::Task<void> init();
    // "tab. paracetamol 500 mg" -> "paracetamol"; empty when nothing but forms, strengths and
    // units remain.
    static QString baseKey(const QString &name);

    // The first stored entry of the name's base key that applies to the form.
    QCoro::Task<std::optional<DoseMemory>> lookup(QString name, QString form);
    // Drops the entries that apply to the form and differ from the saved configuration;
    // true when one was dropped.
    QCoro::Task<bool> release(QString advice, QString name, QList<QJsonObject> scheduleMaps, QString form);
    // Stores each entry (as a derived default) in place of the same name's; the count stored.
    QCoro::Task<int> merge(QList<DoseMemory> entries);
    QCoro::Task<void> removeByNames(QStringList names);

    static bool sameTiming(const QJsonValue &a, const QJsonValue &b);

private:
    using ValueBox = hoardex::Box<hoardex::HoardexValue>;
    QList<DoseMemory> read(const ValueBox &box, const QString &key) const;
    QCoro::Task<void> write(std::shared_ptr<ValueBox> box, QString key, QList<DoseMemory> list);
    static bool applies(const DoseMemory &entry, const QString &form);
    static bool sameConfiguration(const DoseMemory &entry, const QList<QJsonObject> &maps, const QString &advice);

    MedicineStoreDeps _deps;
    DoctorStoreBox<hoardex::HoardexValue> _box;
};

} // namespace orvanta
