#include "services/medicine/doctor_default_reconstruction_service.h"

#include "services/medicine/generic_dose_default_service.h"
#include "services/medicine/generic_key_resolver.h"
#include "utils/error_text.h"

#include <QDebug>
#include <QSet>

#include <algorithm>
#include <exception>

namespace orvanta {

QCoro::Task<int> DoctorDefaultReconstructionService::reconstructFromLocalBox()
{
    std::exception_ptr failure;
    try {
        auto running = reconstruct();
        co_return co_await running;
    } catch (...) {
        failure = std::current_exception();
    }
    qWarning().noquote() << "DoctorDefaultReconstructionService.reconstruct: failed: " + errorText(failure);
    co_return 0;
}

QCoro::Task<int> DoctorDefaultReconstructionService::reconstruct()
{
    QList<std::shared_ptr<SavedPrescription>> all
        = _deps.prescriptions ? _deps.prescriptions() : QList<std::shared_ptr<SavedPrescription>>{};
    all.removeAll(nullptr);
    if (all.isEmpty())
        co_return 0;
    const auto changedAt = [](const SavedPrescription &p) { return p.updatedAt.value_or(p.createdAt); };
    std::stable_sort(all.begin(), all.end(),
                     [&](const auto &a, const auto &b) { return changedAt(*a) > changedAt(*b); });
    auto readingTombstones = _deps.generics.tombstones();
    const QSet<QString> deleted = co_await readingTombstones;
    QSet<QString> seen;
    int written = 0;
    for (const auto &prescription : all) {
        for (const Medicine &line : prescription->toDrugList()) {
            if (line.genericName.isEmpty() || line.schedules.isEmpty() || !line.schedules.first())
                continue;
            const QString key = GenericKeyResolver::keyFor(line.genericName, line.type);
            if (seen.contains(key))
                continue; // only the newest line of a generic and schedule type counts
            seen.insert(key);
            if (deleted.contains(key))
                continue;
            auto looking = _deps.generics.getOverride(line.genericName, line.type);
            if (const auto existing = co_await looking)
                continue;
            auto setting = _deps.generics.setOverride(line.genericName, line.type, line.schedules.first()->toJson(),
                                                      line.advice);
            co_await setting;
            ++written;
        }
    }
    if (written > 0)
        qInfo().noquote()
            << QStringLiteral("DoctorDefaultReconstructionService.reconstruct: %1 default(s) from %2 prescription(s)")
                   .arg(written)
                   .arg(all.size());
    co_return written;
}

} // namespace orvanta
