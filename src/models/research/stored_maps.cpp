#include "models/research/stored_maps.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QTimeZone>

namespace orvanta::stored_maps {

using hoardex::HoardexTypeError;
using hoardex::HoardexValue;
using Kind = hoardex::HoardexValue::Kind;

namespace {

[[noreturn]] void fail(const QString &typeName, int index, const char *expected)
{
    throw HoardexTypeError(
        QStringLiteral("%1: field %2 must be %3").arg(typeName).arg(index).arg(QLatin1String(expected)));
}

HoardexValue fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return HoardexValue();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return HoardexValue(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return HoardexValue(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return HoardexValue(v.toDouble());
    case QMetaType::QString:
        return HoardexValue(v.toString());
    case QMetaType::QStringList:
        return HoardexValue(v.toStringList());
    case QMetaType::QDateTime:
        return HoardexValue(v.toDateTime());
    case QMetaType::QVariantList: {
        hoardex::ValueList list;
        for (const QVariant &item : v.toList())
            list.items.push_back(fromVariant(item));
        return HoardexValue(std::move(list));
    }
    case QMetaType::QVariantMap:
        return fromVariantMap(v.toMap());
    case QMetaType::QJsonValue:
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
        return fromVariant(v.toJsonValue().toVariant());
    default:
        // Anything else is kept as its text rather than lost.
        return HoardexValue(v.toString());
    }
}

QVariant toVariant(const HoardexValue &v, const QString &typeName, int index)
{
    switch (v.kind()) {
    case Kind::Null: return QVariant();
    case Kind::Int: return QVariant(v.toInt());
    case Kind::Double: return QVariant(v.toDouble());
    case Kind::Bool: return QVariant(v.toBool());
    case Kind::String: return QVariant(v.toString());
    case Kind::StringList: return QVariant(v.toStringList());
    case Kind::DateTime:
    case Kind::DateTimeWithoutTZ: return QVariant(v.toDateTime());
    case Kind::IntList: {
        QVariantList out;
        for (qint64 n : v.toIntList())
            out.append(n);
        return out;
    }
    case Kind::DoubleList: {
        QVariantList out;
        for (double d : v.toDoubleList())
            out.append(d);
        return out;
    }
    case Kind::BoolList: {
        QVariantList out;
        for (bool b : v.toBoolList())
            out.append(b);
        return out;
    }
    case Kind::List: {
        QVariantList out;
        for (const HoardexValue &item : v.toList().items)
            out.append(toVariant(item, typeName, index));
        return out;
    }
    case Kind::Map: {
        QVariantMap out;
        for (const auto &[k, value] : v.toMap().entries) {
            if (k.kind() != Kind::String)
                fail(typeName, index, "Map<String, dynamic>");
            out.insert(k.toString(), toVariant(value, typeName, index));
        }
        return out;
    }
    default:
        fail(typeName, index, "Map<String, dynamic>");
    }
}

const hoardex::ValueMap &requiredMap(const RecordFields &fields, FieldIndex index, const QString &typeName,
                                     const char *expected)
{
    const HoardexValue &v = fields.value(index);
    if (v.kind() != Kind::Map)
        fail(typeName, index.value(), expected);
    return v.toMap();
}

} // namespace

HoardexValue fromVariantMap(const QVariantMap &map)
{
    hoardex::ValueMap out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out.insert(HoardexValue(it.key()), fromVariant(it.value()));
    return HoardexValue(std::move(out));
}

HoardexValue fromTextMap(const QMap<QString, QString> &map)
{
    hoardex::ValueMap out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out.insert(HoardexValue(it.key()), HoardexValue(it.value()));
    return HoardexValue(std::move(out));
}

HoardexValue fromDateTimeMap(const QMap<QString, QDateTime> &map)
{
    hoardex::ValueMap out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out.insert(HoardexValue(it.key()), HoardexValue(it.value()));
    return HoardexValue(std::move(out));
}

QVariantMap variantMap(const RecordFields &fields, FieldIndex index, const QString &typeName)
{
    requiredMap(fields, index, typeName, "Map<String, dynamic>");
    return toVariant(fields.value(index), typeName, index.value()).toMap();
}

QMap<QString, QString> textMap(const RecordFields &fields, FieldIndex index, const QString &typeName)
{
    QMap<QString, QString> out;
    for (const auto &[k, v] : requiredMap(fields, index, typeName, "Map<String, String>").entries) {
        if (k.kind() != Kind::String || v.kind() != Kind::String)
            fail(typeName, index.value(), "Map<String, String>");
        out.insert(k.toString(), v.toString());
    }
    return out;
}

QMap<QString, QDateTime> dateTimeMap(const RecordFields &fields, FieldIndex index, const QString &typeName)
{
    QMap<QString, QDateTime> out;
    for (const auto &[k, v] : requiredMap(fields, index, typeName, "Map<String, DateTime>").entries) {
        if (k.kind() != Kind::String || (v.kind() != Kind::DateTime && v.kind() != Kind::DateTimeWithoutTZ))
            fail(typeName, index.value(), "Map<String, DateTime>");
        // The engine reads UTC as a time in the UTC zone; keep it plain UTC as the scalar
        // date-time fields do, so a record read and saved again keeps its bytes.
        const QDateTime dt = v.toDateTime();
        out.insert(k.toString(), dt.timeSpec() == Qt::TimeZone && dt.timeZone() == QTimeZone::utc() ? dt.toUTC() : dt);
    }
    return out;
}

} // namespace orvanta::stored_maps
