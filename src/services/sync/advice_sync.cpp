#include "services/sync/advice_sync.h"

#include "services/api/api_service.h"
#include "services/medicine/medicine_advice_service.h"
#include "utils/error_text.h"
#include "services/sync/sync_boxes.h"
#include "services/sync/sync_scope.h"
#include "services/sync/wire/wire_reading.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace orvanta {

namespace {

// The hashes of the advice texts the backend has confirmed, a JSON list.
const QString kConfirmedKey = QStringLiteral("advice_confirmed");

QString adviceUrl() { return ApiService::rxBaseUrl() + QStringLiteral("/advice"); }

bool accepted(const ApiResponse &r) { return r.statusCode == 200 || r.statusCode == 201; }

} // namespace

AdviceSync::AdviceSync(Deps deps) : _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.api && _deps.boxes && _deps.advice, "AdviceSync", "every dependency is required");
}

QString AdviceSync::textHash(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

QSet<QString> AdviceSync::confirmed(const SyncScope &scope)
{
    QSet<QString> out;
    const hoardex::HoardexValue v = scope.setting(kConfirmedKey);
    if (v.kind() != hoardex::HoardexValue::Kind::String)
        return out;
    for (const QJsonValue &h : QJsonDocument::fromJson(v.toString().toUtf8()).array())
        out.insert(h.toString());
    return out;
}

QCoro::Task<SyncResult> AdviceSync::syncMedicineAdvice()
{
    SyncResult result;
    std::exception_ptr failure;
    try {
        auto open = _deps.boxes->open();
        const SyncScope scope = co_await open;
        if (!_deps.advice->isOpen()) {
            auto init = _deps.advice->init();
            co_await init;
        }
        if (_deps.advice->needsSync()) {
            auto up = upload(scope, std::move(result));
            result = co_await up;
        }
        auto down = download(scope, std::move(result));
        result = co_await down;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return SyncResult::error(QStringLiteral("Medicine advice sync failed: ") + errorText(failure));
    co_return result;
}

QCoro::Task<SyncResult> AdviceSync::upload(SyncScope scope, SyncResult result)
{
    const QJsonArray texts = _deps.advice->getDataForSync().value(QStringLiteral("custom_advice")).toArray();
    QSet<QString> done = confirmed(scope);
    int waiting = 0;
    std::optional<QString> thrown;
    try {
        for (const QJsonValue &text : texts) {
            const QString hash = textHash(text.toString());
            if (done.contains(hash))
                continue;
            scope.requireCurrent();
            auto post = _deps.api->post(adviceUrl(), QJsonObject{{QStringLiteral("advice"), text}});
            const ApiResponse response = co_await post;
            if (!accepted(response)) {
                ++waiting;
                continue;
            }
            done.insert(hash);
            ++result.uploaded;
            QStringList list(done.begin(), done.end());
            std::sort(list.begin(), list.end());
            auto remember = scope.putSetting(
                kConfirmedKey,
                hoardex::HoardexValue(
                    QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact))));
            co_await remember;
        }
    } catch (const std::exception &e) {
        thrown = errorText(e);
    }
    if (thrown) {
        result.errors.append(QStringLiteral("Failed to upload advice: ") + *thrown);
        co_return result;
    }
    // Only when the backend holds every text; the others go again next time.
    if (waiting == 0) {
        scope.requireCurrent();
        auto mark = _deps.advice->markAllSynced();
        co_await mark;
    } else {
        qDebug().noquote() << QStringLiteral(
                                  "AdviceSync.upload: %1 advice text(s) not confirmed; kept for the next sync")
                                  .arg(waiting);
    }
    co_return result;
}

// The backend answers a whole advice object, or a list of texts or {"advice"} objects. A
// failure is a text of the result.
QCoro::Task<SyncResult> AdviceSync::download(SyncScope scope, SyncResult result)
{
    std::optional<QString> failure;
    try {
        auto get = _deps.api->get(adviceUrl());
        const ApiResponse response = co_await get;
        if (response.statusCode != 200) {
            if (response.statusCode != 404)
                qWarning().noquote() << QStringLiteral("Advice download answered HTTP %1").arg(response.statusCode);
            co_return result;
        }
        const QJsonValue body = response.data.value_or(QJsonValue());
        const QJsonValue data
            = body.isObject() && body.toObject().contains(QStringLiteral("data")) ? response.payload() : body;
        scope.requireCurrent();
        if (data.isObject()) {
            auto import = _deps.advice->importFromServer(data.toObject());
            co_await import;
            result.downloaded = 1;
        }
        for (const QJsonValue &element : data.toArray()) {
            std::optional<QString> text;
            if (element.isString())
                text = element.toString();
            else if (element.isObject())
                text = lenient::textForm(element.toObject().value(QStringLiteral("advice")));
            if (!text)
                continue;
            scope.requireCurrent();
            auto add = _deps.advice->addCustomAdvice(*text);
            co_await add;
            ++result.downloaded;
        }
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (failure)
        result.errors.append(QStringLiteral("Failed to download advice: ") + *failure);
    co_return result;
}

} // namespace orvanta
