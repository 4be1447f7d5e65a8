#pragma once
// The doctor's custom medicine advice both ways: his texts go up one request each, and the
// backend's advice comes down and is merged in.
//
// The advice store keeps one "needs sync" mark for all texts, so which texts the backend has
// confirmed is kept here, in the doctor's sync box, as short hashes: a text goes up until the
// backend has confirmed it, and the store is marked synced only once every text is. Never
// throws; failures are texts of the result. Event loop thread only.

#include "services/sync/sync_result.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

namespace orvanta {

class ApiService;
class MedicineAdviceService;
class SyncBoxes;
class SyncScope;

class AdviceSync
{
public:
    struct Deps
    {
        ApiService *api = nullptr;
        SyncBoxes *boxes = nullptr;
        // The doctor's advice memory.
        MedicineAdviceService *advice = nullptr;
    };

    explicit AdviceSync(Deps deps);

    // Texts the backend has not confirmed up (when the store is marked), the backend's
    // advice merged in.
    QCoro::Task<SyncResult> syncMedicineAdvice();

    // The short hash a confirmed text is remembered by.
    static QString textHash(const QString &text);

private:
    QCoro::Task<SyncResult> upload(SyncScope scope, SyncResult result);
    QCoro::Task<SyncResult> download(SyncScope scope, SyncResult result);
    static QSet<QString> confirmed(const SyncScope &scope);

    Deps _deps;
};

} // namespace orvanta
