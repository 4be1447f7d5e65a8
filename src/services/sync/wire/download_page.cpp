#include "services/sync/wire/download_page.h"

#include "services/sync/wire/wire_reading.h"

#include <algorithm>

namespace orvanta {

DownloadPage DownloadPage::read(const ApiResponse &r)
{
    if (!r.data || !r.data->isObject())
        throw FormatError(QStringLiteral("download answer is not a JSON object"));
    const QJsonObject body = r.data->toObject();
    const QJsonValue d = body.contains(QStringLiteral("data")) ? r.payload() : QJsonValue(body);
    DownloadPage page;
    if (d.isArray()) {
        page.prescriptions = wire::objectsOf(d, "data");
    } else if (d.isObject()) {
        const QJsonObject o = d.toObject();
        page.prescriptions = wire::objectsOf(o.value(QStringLiteral("prescriptions")), "prescriptions");
        page.patients = wire::objectsOf(o.value(QStringLiteral("patients")), "patients");
        for (const QJsonValue &id : wire::listOf(o.value(QStringLiteral("deleted_ids")), "deleted_ids")) {
            if (!id.isString())
                throw FormatError(QStringLiteral("a deleted id is not a text"));
            page.deletedIds.append(id.toString());
        }
        page.serverTime = o.value(QStringLiteral("server_time"));
    } else {
        throw FormatError(QStringLiteral("download data is neither a list nor an object"));
    }
    QJsonObject meta = body.value(QStringLiteral("meta")).toObject();
    if (meta.isEmpty() && d.isObject())
        meta = d.toObject();
    page.lastPage = std::max(1, meta.value(QStringLiteral("last_page")).toInt(1));
    return page;
}

} // namespace orvanta
