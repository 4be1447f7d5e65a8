#include "services/safety/vaccine_history_service.h"

#include <QDebug>

#include <algorithm>
#include <exception>

namespace orvanta {

VaccineHistoryService::VaccineHistoryService(MedicineStoreDeps deps)
    : _deps(std::move(deps)), _box(box_names::kVaccineHistory, &_deps)
{}

QCoro::Task<bool> VaccineHistoryService::open()
{
    try {
        co_await _box.open();
        co_return true;
    } catch (const std::exception &e) {
        qWarning().noquote() << "VaccineHistoryService.open: failed:" << e.what();
        co_return false;
    }
}

QCoro::Task<bool> VaccineHistoryService::add(VaccineRecord record)
{
    try {
        auto box = co_await _box.open();
        const QString id = record.id;
        auto put = box->put(hoardex::HoardexKey(id), std::make_shared<VaccineRecord>(std::move(record)));
        co_await put;
        co_return true;
    } catch (const std::exception &e) {
        qWarning().noquote() << "VaccineHistoryService.add: failed:" << e.what();
        co_return false;
    }
}

QList<std::shared_ptr<VaccineRecord>> VaccineHistoryService::getForPatient(const QString &patientId) const
{
    QList<std::shared_ptr<VaccineRecord>> out;
    if (patientId.isEmpty())
        return out;
    const auto box = _box.peek();
    if (!box)
        return out;
    try {
        for (const auto &record : box->values())
            if (record && record->patientId == patientId)
                out.append(record);
    } catch (const std::exception &e) {
        qWarning().noquote() << "VaccineHistoryService.getForPatient: read failed:" << e.what();
        return {};
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto &a, const auto &b) { return a->administeredOn < b->administeredOn; });
    return out;
}

} // namespace orvanta
