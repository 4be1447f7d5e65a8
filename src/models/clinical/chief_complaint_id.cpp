#include "models/clinical/chief_complaint_id.h"

#include <QJsonArray>
#include <QSet>

#include "models/json_reading.h"

namespace orvanta {

namespace {

bool isNullElement(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    if (v.typeId() == QMetaType::QJsonValue)
        return v.value<QJsonValue>().isNull() || v.value<QJsonValue>().isUndefined();
    return false;
}

} // namespace

std::optional<QList<ChiefComplaintId>> ChiefComplaintId::parseList(const QVariant &value)
{
    QVariantList elements;
    switch (value.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QJsonArray:
        elements = value.toList();
        break;
    case QMetaType::QJsonValue:
        return parseList(value.value<QJsonValue>());
    default:
        return std::nullopt;
    }

    QList<ChiefComplaintId> ids;
    QSet<QString> seen;
    for (const QVariant &e : std::as_const(elements)) {
        if (isNullElement(e))
            continue;
        const QString raw = json::textForm(e).trimmed();
        if (raw.isEmpty() || seen.contains(raw))
            continue;
        seen.insert(raw);
        ids.append(ChiefComplaintId(raw));
    }
    if (ids.isEmpty())
        return std::nullopt;
    return ids;
}

std::optional<QList<ChiefComplaintId>> ChiefComplaintId::parseList(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    return parseList(QVariant(value.toArray().toVariantList()));
}

QStringList toRawValues(const QList<ChiefComplaintId> &ids)
{
    QStringList out;
    out.reserve(ids.size());
    for (const ChiefComplaintId &id : ids)
        out.append(id.rawValue());
    return out;
}

} // namespace orvanta
