#include "services/sync/channel_sync.h"

#include "models/appointment/appointment.h"
#include "services/api/api_request.h"
#include "services/api/api_service.h"
#include "services/clinical/tab_order_service.h"
#include "services/config/env_config.h"
#include "services/database/appointment_database_service.h"
#include "services/database/box_catalogue.h"
#include "services/database/safe_hoardex.h"
#include "services/patient/patient_service.h"
#include "services/prescription/prescription_template_service.h"
#include "services/sync/advice_sync.h"
#include "utils/error_text.h"
#include "services/sync/sync_boxes.h"
#include "services/sync/sync_scope.h"
#include "services/sync/wire/wire_reading.h"

#include <QDebug>
#include <QJsonArray>

#include <exception>

namespace orvanta {

namespace {

const QString kAppointmentsChannel = QStringLiteral("appointments");

bool accepted(const ApiResponse &r) { return r.statusCode == 200 || r.statusCode == 201; }

// The "id" inside the answer's "data" object, as text; none when the answer has none.
std::optional<QString> answeredId(const ApiResponse &r)
{
    const QJsonValue data = r.payload();
    if (!data.isObject() || !data.toObject().contains(QStringLiteral("id")))
        return std::nullopt;
    return lenient::textForm(data.toObject().value(QStringLiteral("id")));
}

QString rxBaseUrl() { return PatientService::rxBaseUrl(); }

// Boxes prepared for records the backend cannot take yet.
const QStringList kPreparedBoxes{QString::fromLatin1(box_names::kClinicalSummaryDocs),
                                 QString::fromLatin1(box_names::kMealPlanProfiles)};

SyncResult preparedBoxReport(const hoardex::HoardexImpl &engine, const QString &boxName,
                             const std::optional<QString> &doctor, const char *label, const QString &failurePrefix)
{
    try {
        Q_ASSERT_X(kPreparedBoxes.contains(boxName), "ChannelSync", "only boxes prepared for sync are reported");
        const QString name = BoxCatalogue::nameFor(boxName, doctor);
        QString count = QStringLiteral("box closed");
        if (engine.isBoxOpen(name))
            count = QStringLiteral("%1 entries").arg(engine.getBoxWithoutCheckInternal(name)->length());
        qDebug().noquote() << QStringLiteral("%1 sync: no backend endpoint yet (%2)").arg(QLatin1String(label), count);
        return SyncResult();
    } catch (const std::exception &e) {
        return SyncResult::error(failurePrefix + errorText(e));
    }
}

} // namespace

ChannelSync::ChannelSync(Deps deps)
    : _deps(std::move(deps)), _advice(std::make_unique<AdviceSync>(
                                  AdviceSync::Deps{.api = _deps.api, .boxes = _deps.boxes, .advice = _deps.advice}))
{
    Q_ASSERT_X(_deps.api && _deps.boxes && _deps.templates && _deps.appointments && _deps.advice && _deps.tabOrder
                   && _deps.hasInternetConnection && _deps.doctorId,
               "ChannelSync", "a dependency is missing");
}

ChannelSync::~ChannelSync() = default;

QString ChannelSync::versionedBaseUrl() { return EnvConfig::apiV1BaseUrl(); }

// --- appointments ---------------------------------------------------------------------------

QCoro::Task<SyncResult> ChannelSync::syncAppointments()
{
    auto probe = _deps.hasInternetConnection();
    if (!co_await probe)
        co_return SyncResult::offline();

    SyncResult result;
    std::exception_ptr failure;
    try {
        auto open = _deps.boxes->open();
        const SyncScope scope = co_await open;
        auto up = uploadAppointments(scope, std::move(result));
        result = co_await up;
        auto down = downloadAppointments(scope, std::move(result));
        result = co_await down;
        // A failed run keeps the old watermark, so the next run covers the same window.
        if (result.errors.isEmpty()) {
            auto stamp = scope.updateLastSyncTime(kAppointmentsChannel);
            co_await stamp;
            if (_deps.appointmentSweep)
                _deps.appointmentSweep();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return SyncResult::error(QStringLiteral("Appointment sync failed: ") + errorText(failure));
    co_return result;
}

// Only the status and the payment status travel up; the rest is the backend's.
QCoro::Task<SyncResult> ChannelSync::uploadAppointments(SyncScope scope, SyncResult result)
{
    for (const auto &stored : _deps.appointments->getUnsyncedAppointments()) {
        const QString id = QString::number(stored->id);
        std::optional<QString> thrown;
        try {
            auto put = _deps.api->put(versionedBaseUrl() + QStringLiteral("/appointments/") + id,
                                      QJsonObject{{QStringLiteral("status"), stored->status},
                                                  {QStringLiteral("payment_status"), stored->paymentStatus}});
            const ApiResponse response = co_await put;
            if (accepted(response)) {
                scope.requireCurrent();
                auto mark = _deps.appointments->markSynced(stored->id);
                co_await mark;
                ++result.uploaded;
            } else {
                result.errors.append(
                    QStringLiteral("Upload appointment %1 failed: HTTP %2").arg(id).arg(response.statusCode));
            }
        } catch (const DoctorLeftError &) {
            throw;
        } catch (const std::exception &e) {
            thrown = errorText(e);
        }
        if (thrown)
            result.errors.append(QStringLiteral("Upload appointment %1 error: %2").arg(id, *thrown));
    }
    co_return result;
}

QCoro::Task<SyncResult> ChannelSync::downloadAppointments(SyncScope scope, SyncResult result)
{
    QMap<QString, QString> query{{QStringLiteral("per_page"), QStringLiteral("200")}};
    if (const auto watermark = scope.getLastSyncTime(kAppointmentsChannel))
        query.insert(QStringLiteral("updated_after"), watermark->toUTC().toString(Qt::ISODateWithMs));
    auto get = _deps.api->get(versionedBaseUrl() + QStringLiteral("/appointments"), query);
    const ApiResponse response = co_await get;
    if (response.statusCode == 200 && response.data) {
        for (const QJsonValue &element : response.payload().toArray()) {
            std::optional<QString> bad;
            try {
                if (!element.isObject())
                    throw std::runtime_error("not an appointment object");
                scope.requireCurrent();
                // A stored copy with an unsent local change stays; it still counts here.
                auto upsert = _deps.appointments->upsertAppointment(Appointment::fromJson(element.toObject()));
                co_await upsert;
                ++result.downloaded;
            } catch (const DoctorLeftError &) {
                throw;
            } catch (const std::exception &e) {
                bad = errorText(e);
            }
            if (bad)
                result.errors.append(QStringLiteral("Download appointment parse error: ") + *bad);
        }
    } else if (response.statusCode != 0) {
        result.errors.append(QStringLiteral("Appointment download failed: HTTP %1").arg(response.statusCode));
    }
    co_return result;
}

// --- templates ------------------------------------------------------------------------------

QCoro::Task<SyncResult> ChannelSync::syncTemplates()
{
    SyncResult result;
    std::exception_ptr failure;
    try {
        auto open = _deps.boxes->open();
        const SyncScope scope = co_await open;
        if (!_deps.templates->isInitialized()) {
            auto init = _deps.templates->init();
            co_await init;
        }
        auto up = uploadTemplates(scope, std::move(result));
        result = co_await up;
        auto down = downloadTemplates(scope, std::move(result));
        result = co_await down;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return SyncResult::error(QStringLiteral("Templates sync failed: ") + errorText(failure));
    co_return result;
}

QCoro::Task<SyncResult> ChannelSync::uploadTemplates(SyncScope scope, SyncResult result)
{
    for (const auto &t : _deps.templates->getUnsyncedTemplates()) {
        std::optional<QString> thrown;
        try {
            scope.requireCurrent();
            QJsonObject body = t->toJson();
            const bool known = t->serverId && !t->serverId->isEmpty();
            ApiResponse response;
            if (known) {
                // The server id is the backend's text: it goes into the path as one segment.
                const std::optional<QString> segment = apiPathSegment(*t->serverId);
                if (!segment)
                    throw std::runtime_error("the template's server id cannot name a path segment");
                auto put = _deps.api->put(rxBaseUrl() + QStringLiteral("/templates/") + *segment, body);
                response = co_await put;
            } else {
                body.remove(QStringLiteral("id"));
                auto post = _deps.api->post(rxBaseUrl() + QStringLiteral("/templates"), body);
                response = co_await post;
            }
            if (accepted(response)) {
                scope.requireCurrent();
                auto mark = _deps.templates->markAsSynced(
                    t->id, answeredId(response).value_or(t->serverId.value_or(QString())));
                co_await mark;
                ++result.uploaded;
            } else {
                // Stays unsynced and goes again next run.
                qWarning().noquote()
                    << QStringLiteral("✗ Failed to upload template: %1 (%2)").arg(t->name).arg(response.statusCode);
            }
        } catch (const DoctorLeftError &) {
            throw;
        } catch (const std::exception &e) {
            thrown = errorText(e);
        }
        if (thrown)
            result.errors.append(QStringLiteral("Failed to upload template %1: %2").arg(t->name, *thrown));
    }
    co_return result;
}

// A bad template is a text of the result; so is an answer that cannot be read at all.
QCoro::Task<SyncResult> ChannelSync::downloadTemplates(SyncScope scope, SyncResult result)
{
    std::optional<QString> failure;
    try {
        auto get = _deps.api->get(rxBaseUrl() + QStringLiteral("/templates"));
        const ApiResponse response = co_await get;
        if (response.statusCode != 200) {
            if (response.statusCode != 404)
                qWarning().noquote() << QStringLiteral("Template download answered HTTP %1").arg(response.statusCode);
            co_return result;
        }
        if (!response.data || !response.data->isObject())
            throw std::runtime_error("the answer is not an object");
        const QJsonObject body = response.data->toObject();
        QJsonValue list = body.contains(QStringLiteral("data")) ? response.payload() : QJsonValue(body);
        if (!list.isArray())
            list = list.toObject().value(QStringLiteral("templates"));
        for (const QJsonValue &item : list.toArray()) {
            std::optional<QString> bad;
            try {
                const QJsonObject json = item.toObject();
                const QJsonValue idValue = json.value(QStringLiteral("id"));
                if (wire::absent(idValue))
                    continue;
                // A local template is never replaced by the server's.
                if (_deps.templates->getTemplateById(lenient::textOrEmpty(idValue)))
                    continue;
                scope.requireCurrent();
                auto save = _deps.templates->saveTemplate(PrescriptionTemplate::fromJson(json));
                co_await save;
                ++result.downloaded;
            } catch (const DoctorLeftError &) {
                throw;
            } catch (const std::exception &e) {
                bad = errorText(e);
            }
            if (bad)
                result.errors.append(QStringLiteral("Failed to process server template: ") + *bad);
        }
    } catch (const DoctorLeftError &) {
        throw;
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (failure)
        result.errors.append(QStringLiteral("Failed to download templates: ") + *failure);
    co_return result;
}

// --- medicine advice ------------------------------------------------------------------------

QCoro::Task<SyncResult> ChannelSync::syncMedicineAdvice() { return _advice->syncMedicineAdvice(); }

// --- tab order ------------------------------------------------------------------------------

QCoro::Task<SyncResult> ChannelSync::syncTabOrder()
{
    SyncResult result;
    std::exception_ptr failure;
    try {
        auto pending = _deps.tabOrder->hasPendingSync();
        if (co_await pending) {
            // Counted only when the backend took it: a push that failed is still pending.
            auto push = _deps.tabOrder->syncPendingChanges();
            if (co_await push)
                result.uploaded = 1;
            else
                result.errors.append(QStringLiteral("Tab order upload failed; kept for the next sync"));
        }
        auto pull = _deps.tabOrder->syncFromBackend();
        if (co_await pull)
            result.downloaded = 1;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return SyncResult::error(QStringLiteral("Tab order sync failed: ") + errorText(failure));
    co_return result;
}

// --- prepared, no endpoint yet -----------------------------------------------------------------

QCoro::Task<SyncResult> ChannelSync::syncMealPlans()
{
    co_return preparedBoxReport(_deps.boxes->opener().engine(), QString::fromLatin1(box_names::kMealPlanProfiles),
                                _deps.doctorId(), "Meal plan", QStringLiteral("Meal plan sync stub failed: "));
}

QCoro::Task<SyncResult> ChannelSync::syncClinicalSummaries()
{
    co_return preparedBoxReport(_deps.boxes->opener().engine(), QString::fromLatin1(box_names::kClinicalSummaryDocs),
                                _deps.doctorId(), "Clinical summary",
                                QStringLiteral("Clinical summary sync stub failed: "));
}

} // namespace orvanta
