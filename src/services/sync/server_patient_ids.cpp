#include "services/sync/server_patient_ids.h"

#include "services/api/api_service.h"
#include "services/patient/patient_service.h"
#include "services/sync/sync_patient_resolver.h"
#include "utils/patient_id.h"

#include <QDebug>
#include <QJsonArray>

namespace orvanta {

ServerPatientIds::ServerPatientIds(Deps deps) : _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.api, "ServerPatientIds", "the REST client is required");
}

QCoro::Task<std::optional<QString>> ServerPatientIds::ensurePatientOnServer(std::shared_ptr<SavedPrescription> p)
{
    const QString internal = p->internalPatientId.value_or(QString());
    if (PatientId::isTempPid(p->patientId) || PatientId::isTempPid(internal)) {
        qDebug().noquote() << "  ⏳ Patient still TMP (" + p->patientId + ") — defer Rx upload";
        co_return std::nullopt;
    }
    const QString pid = p->patientId.trimmed();
    if (const auto local = SyncPatientResolver::resolveLocalIds(p->internalPatientId, pid)) {
        qDebug().noquote() << "  ✓ Using local/internal patient id:" << *local;
        if (!pid.isEmpty())
            _serverPatientIds.insert(pid, *local);
        co_return std::optional<QString>(*local);
    }
    if (!pid.isEmpty() && _serverPatientIds.contains(pid))
        co_return std::optional<QString>(_serverPatientIds.value(pid));
    const QString token = SyncPatientResolver::displayPidSearchToken(pid);
    if (token.isEmpty()) {
        qDebug().noquote() << "  ⚠️ No trustworthy patient id for Rx upload (patientId=" + pid
                + ", internal=" + internal + ") — skip";
        co_return std::nullopt;
    }
    try {
        const QMap<QString, QString> query{{QStringLiteral("search"), token}};
        auto call = _deps.api->get(PatientService::rxBaseUrl() + QStringLiteral("/patients"), query);
        const ApiResponse r = co_await call;
        if (r.statusCode == 401)
            co_await _deps.api->clearToken();
        if (r.statusCode == 200 && r.data) {
            QJsonArray results;
            if (r.data->isArray())
                results = r.data->toArray();
            else if (r.payload().isArray())
                results = r.payload().toArray();
            if (const auto found = SyncPatientResolver::pickExactServerIdFromSearchResults(pid, results)) {
                _serverPatientIds.insert(pid, *found);
                qDebug().noquote() << "  ✓ Found patient by exact PID:" << *found;
                co_return found;
            }
        }
        // Without the name: a log line carries ids only.
        qDebug().noquote() << "  ⚠️ Patient not found by PID on server:" << pid
                           << "— skip upload (no phone/name guess)";
    } catch (const std::exception &e) {
        qWarning().noquote() << "  ❌ Error finding patient on server:" << e.what();
    }
    co_return std::nullopt;
}

} // namespace orvanta
