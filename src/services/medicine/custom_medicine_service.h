#pragma once
// Medicines the doctor added because the catalogue lacks them, as catalogue rows in his
// encrypted box "custom_medicines", keyed by the identity key (brand|form|strength, each
// trimmed and lower-cased): a second strength of a brand is a medicine of its own, while
// a medicine saved again under the same identity replaces the stored one.
// Event loop thread only.

#include "models/medicine/medicine_data.h"
#include "services/medicine/medicine_store_deps.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace orvanta {

class CustomMedicineService
{
public:
    using Rows = QList<std::shared_ptr<MedicineData>>;

    explicit CustomMedicineService(MedicineStoreDeps deps);
    CustomMedicineService(const CustomMedicineService &) = delete;
    CustomMedicineService &operator=(const CustomMedicineService &) = delete;

    QCoro::Task<void> init();
    QCoro::Task<Rows> getAllCustomMedicines();
    // Brand or generic name containing the query, ignoring case; an empty query finds nothing.
    QCoro::Task<Rows> searchMedicines(QString query);
    // False (logged) for a medicine whose identity key is too long to be a box key.
    QCoro::Task<bool> saveMedicine(MedicineData medicine);

    static QString identityKey(const MedicineData &medicine);
    // "med_" + the first 16 hex digits of the MD5 of the identity key.
    static QString stableLocalId(const MedicineData &medicine);

private:
    using DataBox = hoardex::Box<MedicineData>;
    MedicineStoreDeps _deps;
    DoctorStoreBox<MedicineData> _box;
};

} // namespace orvanta
