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

QVariantMap ResolvedChiefComplaint::toClinicalMap() const
{
    const QString days = QStringLiteral("Day(s)");
    const QVariantMap detail{
        {QStringLiteral("durationNumber"), QStringLiteral("")},
        {QStringLiteral("durationUnit"), days},
        {QStringLiteral("verbatimTags"), QStringList()},
        {QStringLiteral("associated"), QStringLiteral("")},
    };
    return QVariantMap{
        {QStringLiteral("name"), name},
        {QStringLiteral("value"), QStringLiteral("")},
        {QStringLiteral("forField"), QStringLiteral("")},
        {QStringLiteral("duration"), days},
        {QStringLiteral("note"), QStringLiteral("")},
        {QStringLiteral("id"), id.rawValue()},
        {QStringLiteral("symptomDetail"), detail},
    };
}

QString ResolvedChiefComplaint::toString() const
{
    return QStringLiteral("ResolvedChiefComplaint(%1: %2)").arg(id.rawValue(), name);
}

} // namespace orvanta
