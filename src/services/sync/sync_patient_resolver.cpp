#include "services/sync/sync_patient_resolver.h"

#include "utils/json_text_form.h"
#include "utils/patient_id.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace orvanta {

bool SyncPatientResolver::readsAsInteger(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression hex(QStringLiteral("^[+-]?0[xX][0-9a-fA-F]+$"));
    return decimal.match(text).hasMatch() || hex.match(text).hasMatch();
}

std::optional<QString> SyncPatientResolver::resolveLocalIds(const std::optional<QString> &internalId,
                                                           const std::optional<QString> &displayId)
{
    if ((displayId && PatientId::isTempPid(*displayId)) || (internalId && PatientId::isTempPid(*internalId)))
        return std::nullopt;
    const QString n = internalId.value_or(QString()).trimmed();
    if (!n.isEmpty() && readsAsInteger(n))
        return n;
    const QString p = displayId.value_or(QString()).trimmed();
    if (!p.isEmpty() && readsAsInteger(p))
        return p;
    return std::nullopt;
}

QString SyncPatientResolver::displayPidSearchToken(const QString &displayId)
{
    const QString p = displayId.trimmed();
    return PatientId::isPidLike(p) ? PatientId::canonical(p) : QString();
}

std::optional<QString> SyncPatientResolver::pickExactServerIdFromSearchResults(const QString &displayId,
                                                                              const QJsonArray &results)
{
    const QString p = displayId.trimmed();
    if (p.isEmpty() || results.isEmpty())
        return std::nullopt;
    const QString digits = PatientId::isPidLike(p) ? PatientId::canonical(p) : QString();
    for (const QJsonValue &v : results) {
        if (!v.isObject())
            continue;
        const QJsonObject r = v.toObject();
        const QString x = lenient::scalarText(r.value(QStringLiteral("patient_id")));
        const QString id = lenient::scalarText(r.value(QStringLiteral("id")));
        if (id.isEmpty())
            continue;
        if (!x.isEmpty() && PatientId::same(x, p))
            return id;
        if (!digits.isEmpty() && PatientId::canonical(x) == digits)
            return id;
    }
    return std::nullopt;
}

} // namespace orvanta
