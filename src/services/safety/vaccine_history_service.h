#pragma once
// The vaccines each patient has been given, in the signed-in doctor's encrypted box
// "vaccine_history" (one VaccineRecord per dose, under its id).
//
// open() must have completed for reads to see anything: getForPatient never waits and
// answers an empty list while the box is not open (the safety strip runs synchronously).
// add() opens the box when needed and answers whether the record was stored, so that the
// caller confirms only what is really kept. Event loop only.

#include "models/clinical/vaccine_record.h"
#include "services/medicine/medicine_store_deps.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace orvanta {

class VaccineHistoryService
{
public:
    explicit VaccineHistoryService(MedicineStoreDeps deps);
    VaccineHistoryService(const VaccineHistoryService &) = delete;
    VaccineHistoryService &operator=(const VaccineHistoryService &) = delete;

    // Opens the signed-in doctor's box; false (logged) when it cannot be opened.
    QCoro::Task<bool> open();
    // False (logged) when there is no doctor, the box does not open or the write fails.
    QCoro::Task<bool> add(VaccineRecord record);
    // The patient's records, oldest dose first; empty for an empty id, a box that is not open
    // or a failed read (logged).
    QList<std::shared_ptr<VaccineRecord>> getForPatient(const QString &patientId) const;

private:
    MedicineStoreDeps _deps;
    DoctorStoreBox<VaccineRecord> _box;
};

} // namespace orvanta
