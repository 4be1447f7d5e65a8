#include "services/medicine/medicine_usage_service.h"

#include "services/database/safe_hoardex.h"
#include "services/medicine/medicine_history_store.h"
#include "utils/error_text.h"

#include <QDebug>
#include <QHash>

#include <algorithm>
#include <exception>

namespace orvanta {

namespace {

constexpr int kMaxKeyBytes = 255;

QDateTime pinnedAtOr(const MedicineUsage &u, const QDateTime &now) { return u.pinnedAt.value_or(now); }

// Pinned first, newest pin first; then the given order of the unpinned.
template<typename Unpinned>
void sortPinnedFirst(MedicineUsageService::Entries &entries, const QDateTime &now, Unpinned unpinnedBefore)
{
    std::stable_sort(entries.begin(), entries.end(), [&](const auto &a, const auto &b) {
        if (a->isPinned != b->isPinned)
            return a->isPinned;
        if (a->isPinned)
            return pinnedAtOr(*a, now) > pinnedAtOr(*b, now);
        return unpinnedBefore(*a, *b);
    });
}

} // namespace

MedicineUsageService::MedicineUsageService(Deps deps)
    : _deps(std::move(deps)), _box(box_names::kMedicineUsage, &_deps.store)
{}

QCoro::Task<bool> MedicineUsageService::init()
{
    registerAdapterOnce<MedicineUsageAdapter>(_deps.store.opener->engine());
    std::exception_ptr failure;
    try {
        auto opening = _box.open();
        co_await opening;
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    // Never deleted: what the opener could not heal stays on disk for the next try.
    qWarning().noquote() << "MedicineUsageService.init: the usage box did not open: " + errorText(failure);
    co_return false;
}

QCoro::Task<std::shared_ptr<MedicineUsageService::UsageBox>> MedicineUsageService::openedBox()
{
    if (auto box = _box.peek())
        co_return box;
    auto opening = init();
    co_await opening;
    co_return _box.peek();
}

MedicineUsageService::Entries MedicineUsageService::localEntries(const UsageBox &box) const
{
    Entries out;
    for (const auto &u : box.values())
        if (u)
            out.append(u);
    return out;
}

QCoro::Task<void> MedicineUsageService::trackMedicineUsage(QString company, QString dosageForm, QString genericName,
                                                           QString brandName, QString strength)
{
    auto opening = openedBox();
    auto box = co_await opening;
    if (!box)
        co_return;
    std::exception_ptr failure;
    try {
        const QString key = MedicineHistoryStore::medicineKey(brandName, strength, dosageForm);
        if (key.toUtf8().size() > kMaxKeyBytes)
            throw std::runtime_error("the medicine key is too long to store");
        if (auto existing = box->get(hoardex::HoardexKey(key))) {
            existing->incrementUsage();
        } else {
            const QDateTime now = _deps.store.now();
            auto entry = std::make_shared<MedicineUsage>(key, brandName, strength, dosageForm, genericName, company, 1,
                                                         now, false, std::nullopt, QList<QDateTime>{now});
            auto put = box->put(hoardex::HoardexKey(key), entry);
            co_await put;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qWarning().noquote() << "MedicineUsageService.trackMedicineUsage: " + errorText(failure);
}

QCoro::Task<void> MedicineUsageService::togglePin(QString brandName, QString strength, QString dosageForm)
{
    auto opening = openedBox();
    auto box = co_await opening;
    if (!box)
        co_return;
    if (auto existing
        = box->get(hoardex::HoardexKey(MedicineHistoryStore::medicineKey(brandName, strength, dosageForm))))
        existing->togglePin();
}

QCoro::Task<MedicineUsageService::Entries> MedicineUsageService::getPinnedMedicines()
{
    auto opening = openedBox();
    auto box = co_await opening;
    Entries out;
    if (!box)
        co_return out;
    for (const auto &u : localEntries(*box))
        if (u->isPinned)
            out.append(u);
    const QDateTime now = _deps.store.now();
    std::stable_sort(out.begin(), out.end(),
                     [&now](const auto &a, const auto &b) { return pinnedAtOr(*a, now) > pinnedAtOr(*b, now); });
    co_return out;
}

void MedicineUsageService::sortMostUsed(Entries &entries, const QDateTime &now)
{
    sortPinnedFirst(entries, now,
                    [](const MedicineUsage &a, const MedicineUsage &b) { return a.usageCount > b.usageCount; });
}

void MedicineUsageService::sortRecent(Entries &entries, const QDateTime &now)
{
    sortPinnedFirst(entries, now,
                    [](const MedicineUsage &a, const MedicineUsage &b) { return a.lastUsed > b.lastUsed; });
}

QCoro::Task<MedicineUsageService::Entries> MedicineUsageService::getMostUsedMedicines()
{
    auto opening = openedBox();
    auto box = co_await opening;
    Entries out;
    if (!box)
        co_return out;
    out = localEntries(*box);
    sortMostUsed(out, _deps.store.now());
    co_return out.mid(0, kMostUsedLimit);
}

QCoro::Task<MedicineUsageService::Entries> MedicineUsageService::getAllUsedWithHistory()
{
    auto opening = openedBox();
    auto box = co_await opening;
    Entries out;
    QHash<QString, qsizetype> at;
    if (box) {
        for (const auto &u : localEntries(*box)) {
            at.insert(u->medicineKey, out.size());
            out.append(u);
        }
    }
    if (!_deps.history)
        co_return out;
    std::exception_ptr failure;
    try {
        auto expanding = _deps.history->asUsage();
        const Entries history = co_await expanding;
        for (const auto &h : history) {
            if (!at.contains(h->medicineKey)) {
                at.insert(h->medicineKey, out.size());
                out.append(h);
                continue;
            }
            const auto &local = out.at(at.value(h->medicineKey));
            out[at.value(h->medicineKey)] = std::make_shared<MedicineUsage>(
                local->medicineKey, local->medicineName, local->powerStrength, local->dosageForm, local->genericName,
                local->company, std::max(local->usageCount, h->usageCount),
                h->lastUsed > local->lastUsed ? h->lastUsed : local->lastUsed, local->isPinned, local->pinnedAt,
                QList<QDateTime>{});
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qWarning().noquote() << "MedicineUsageService.getAllUsedWithHistory: history unavailable, local usage only: "
                + errorText(failure);
    co_return out;
}

QCoro::Task<MedicineUsageService::Entries> MedicineUsageService::getMostUsedWithHistory(int limit)
{
    auto all = getAllUsedWithHistory();
    Entries out = co_await all;
    sortMostUsed(out, _deps.store.now());
    co_return out.mid(0, limit);
}

QCoro::Task<MedicineUsageService::Entries> MedicineUsageService::getRecentlyUsedWithHistory()
{
    auto all = getAllUsedWithHistory();
    const Entries every = co_await all;
    const QDateTime now = _deps.store.now();
    const QDateTime since = now.addSecs(-kRecentSeconds);
    Entries out;
    for (const auto &u : every)
        if (u->lastUsed > since)
            out.append(u);
    sortRecent(out, now);
    co_return out.mid(0, kRecentLimit);
}

} // namespace orvanta
