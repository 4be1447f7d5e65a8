#include "hoardex/binary/hoardex_value.h"

#include "hoardex/hoardex_error.h"
#include "hoardex/object/hoardex_list.h"

#include <QHashFunctions>

namespace hoardex {

size_t qHash(const HoardexKey &key, size_t seed) noexcept
{
    return key.isInt() ? ::qHash(key.toInt(), seed) : ::qHash(key.toString(), seed ^ 0x9e3779b9u);
}

int defaultKeyComparator(const HoardexKey &a, const HoardexKey &b)
{
    if (a.isInt()) {
        if (b.isInt()) {
            const qint64 x = a.toInt(), y = b.toInt();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        return -1;
    }
    if (!b.isString())
        return 1;
    // QString::compare with case sensitivity compares UTF-16 code units.
    const int c = a.toString().compare(b.toString(), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::optional<BigInt> BigInt::parse(const QString &text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
    }
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    qsizetype firstNonZero = 0;
    while (firstNonZero < t.size() - 1 && t[firstNonZero] == QLatin1Char('0'))
        ++firstNonZero;
    t = t.mid(firstNonZero);
    if (t == QLatin1String("0"))
        negative = false;
    return BigInt{negative ? QStringLiteral("-") + t : t};
}

HoardexValue ValueMap::value(const QString &key) const
{
    for (const auto &[k, v] : entries)
        if (k.kind() == HoardexValue::Kind::String && k.toString() == key)
            return v;
    return {};
}

bool ValueMap::contains(const QString &key) const
{
    for (const auto &e : entries)
        if (e.first.kind() == HoardexValue::Kind::String && e.first.toString() == key)
            return true;
    return false;
}

void ValueMap::insert(const HoardexValue &key, const HoardexValue &value)
{
    const auto &all = entries.vector();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].first == key) {
            entries[i].second = value;
            return;
        }
    }
    entries.emplace_back(key, value);
}

HoardexValue::HoardexValue(std::shared_ptr<HoardexList> v)
{
    if (v)
        _v = std::move(v);
}

void HoardexValue::throwTypeError(const char *wanted) const
{
    throw HoardexTypeError(QStringLiteral("type '%1' is not a subtype of type '%2'")
                               .arg(typeName(), QString::fromLatin1(wanted)));
}

#define HV_GET(T, name)                                                                                     \
    if (auto p = std::get_if<T>(&_v))                                                                       \
        return *p;                                                                                          \
    throwTypeError(name);

qint64 HoardexValue::toInt() const { HV_GET(qint64, "int") }
bool HoardexValue::toBool() const { HV_GET(bool, "bool") }
QString HoardexValue::toString() const { HV_GET(QString, "String") }
QByteArray HoardexValue::toBytes() const { HV_GET(QByteArray, "Uint8List") }
IntList HoardexValue::toIntList() const { HV_GET(IntList, "List<int>") }
DoubleList HoardexValue::toDoubleList() const { HV_GET(DoubleList, "List<double>") }
BoolList HoardexValue::toBoolList() const { HV_GET(BoolList, "List<bool>") }
QStringList HoardexValue::toStringList() const { HV_GET(QStringList, "List<String>") }
const ValueList &HoardexValue::toList() const { HV_GET(ValueList, "List") }
const ValueMap &HoardexValue::toMap() const { HV_GET(ValueMap, "Map") }
std::shared_ptr<HoardexList> HoardexValue::toHoardexList() const { HV_GET(std::shared_ptr<HoardexList>, "HoardexList") }
DateTimeWithoutTZ HoardexValue::toDateTimeWithoutTZ() const { HV_GET(DateTimeWithoutTZ, "DateTimeWithoutTZ") }
BigInt HoardexValue::toBigInt() const { HV_GET(BigInt, "BigInt") }
std::shared_ptr<HoardexStorable> HoardexValue::toObject() const { HV_GET(std::shared_ptr<HoardexStorable>, "HoardexStorable") }

#undef HV_GET

double HoardexValue::toDouble() const
{
    if (auto p = std::get_if<double>(&_v))
        return *p;
    if (auto p = std::get_if<qint64>(&_v))
        return double(*p);
    throwTypeError("double");
}

QDateTime HoardexValue::toDateTime() const
{
    if (auto p = std::get_if<QDateTime>(&_v))
        return *p;
    if (auto p = std::get_if<DateTimeWithoutTZ>(&_v))
        return p->value;
    throwTypeError("DateTime");
}

std::type_index HoardexValue::typeIndex() const
{
    switch (kind()) {
    case Kind::DateTime: return typeid(QDateTime);
    case Kind::DateTimeWithoutTZ: return typeid(DateTimeWithoutTZ);
    case Kind::BigInt: return typeid(BigInt);
    case Kind::Object: {
        const auto &p = std::get<std::shared_ptr<HoardexStorable>>(_v);
        const HoardexStorable &ref = *p;
        return typeid(ref);
    }
    default: return std::visit([](const auto &x) -> std::type_index { return typeid(x); }, _v);
    }
}

QString HoardexValue::typeName() const
{
    switch (kind()) {
    case Kind::Null: return QStringLiteral("Null");
    case Kind::Int: return QStringLiteral("int");
    case Kind::Double: return QStringLiteral("double");
    case Kind::Bool: return QStringLiteral("bool");
    case Kind::String: return QStringLiteral("String");
    case Kind::Bytes: return QStringLiteral("Uint8List");
    case Kind::IntList: return QStringLiteral("List<int>");
    case Kind::DoubleList: return QStringLiteral("List<double>");
    case Kind::BoolList: return QStringLiteral("List<bool>");
    case Kind::StringList: return QStringLiteral("List<String>");
    case Kind::List: return QStringLiteral("List<dynamic>");
    case Kind::Map: return QStringLiteral("Map<dynamic, dynamic>");
    case Kind::HoardexList: return QStringLiteral("HoardexList");
    case Kind::DateTime: return QStringLiteral("DateTime");
    case Kind::DateTimeWithoutTZ: return QStringLiteral("DateTimeWithoutTZ");
    case Kind::BigInt: return QStringLiteral("BigInt");
    case Kind::Object: return QString::fromLatin1(typeIndex().name());
    }
    return {};
}

bool operator==(const ValueList &a, const ValueList &b) { return a.items == b.items; }
bool operator==(const ValueMap &a, const ValueMap &b) { return a.entries == b.entries; }

bool operator==(const HoardexValue &a, const HoardexValue &b)
{
    if (a._v.index() != b._v.index())
        return false;
    // Date-times compare by instant and time spec, as the stored form keeps both.
    if (auto pa = std::get_if<QDateTime>(&a._v)) {
        const auto &pb = std::get<QDateTime>(b._v);
        return *pa == pb && pa->timeSpec() == pb.timeSpec();
    }
    return a._v == b._v;
}

QString describe(const HoardexKey &key)
{
    return key.toText();
}

QString describe(const HoardexValue &value)
{
    switch (value.kind()) {
    case HoardexValue::Kind::Null: return QStringLiteral("null");
    case HoardexValue::Kind::Int: return QString::number(value.toInt());
    case HoardexValue::Kind::Double: return QString::number(value.toDouble());
    case HoardexValue::Kind::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case HoardexValue::Kind::String: return value.toString();
    case HoardexValue::Kind::BigInt: return value.toBigInt().decimal;
    case HoardexValue::Kind::DateTime: return value.toDateTime().toString(Qt::ISODateWithMs);
    default: return QStringLiteral("Instance of '%1'").arg(value.typeName());
    }
}

} // namespace hoardex
