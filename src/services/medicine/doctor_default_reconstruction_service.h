#pragma once
// Fills in the doctor's generic default overrides from his stored prescriptions: for each
// generic and schedule type, the newest line's first dose schedule and advice, unless he has
// an override already or deleted that one (tombstoned). Run after each prescription sync.

#include "models/prescription/saved_prescription.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>
#include <memory>

namespace orvanta {

class GenericDoseDefaultService;

class DoctorDefaultReconstructionService
{
public:
    struct Deps
    {
        GenericDoseDefaultService &generics;
        // The signed-in doctor's stored prescriptions; empty while his box is not open.
        std::function<QList<std::shared_ptr<SavedPrescription>>()> prescriptions;
    };

    explicit DoctorDefaultReconstructionService(Deps deps) : _deps(std::move(deps)) {}

    // The number of overrides written; failures are logged and end the run.
    QCoro::Task<int> reconstructFromLocalBox();

private:
    QCoro::Task<int> reconstruct();
    Deps _deps;
};

} // namespace orvanta
