#pragma once
// The value model of the record store: keys, and every value a frame can carry.
//
// Lists keep their declared element type, because the tag of a list follows the
// declared type and not its contents: an IntList is tag 6, a ValueList holding only
// integers is tag 10. A QStringList element that is a null QString counts as a null
// element, so such a list is written as tag 10 and read back as a ValueList.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "hoardex/util/cow_vector.h"

#include <memory>
#include <optional>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

namespace hoardex {

class HoardexValue;
class HoardexList;

// A box key: an integer (0..4294967295 storable) or a text (at most 255 UTF-8 bytes storable).
class HoardexKey
{
public:
    HoardexKey() : _v(qint64(0)) {}
    HoardexKey(int v) : _v(qint64(v)) {}
    HoardexKey(qint64 v) : _v(v) {}
    HoardexKey(uint v) : _v(qint64(v)) {}
    HoardexKey(const QString &s) : _v(s) {}
    HoardexKey(const char *s) : _v(QString::fromUtf8(s)) {}

    bool isInt() const { return std::holds_alternative<qint64>(_v); }
    bool isString() const { return std::holds_alternative<QString>(_v); }
    qint64 toInt() const { return std::get<qint64>(_v); }
    const QString &toString() const { return std::get<QString>(_v); }
    // Integer as decimal, text as it is.
    QString toText() const { return isInt() ? QString::number(toInt()) : toString(); }

    friend bool operator==(const HoardexKey &a, const HoardexKey &b) { return a._v == b._v; }
    friend bool operator!=(const HoardexKey &a, const HoardexKey &b) { return !(a == b); }

private:
    std::variant<qint64, QString> _v;
};

size_t qHash(const HoardexKey &key, size_t seed = 0) noexcept;

// Integer keys before text keys; integers numerically; texts by UTF-16 code units.
int defaultKeyComparator(const HoardexKey &a, const HoardexKey &b);

// Base of every value written by a registered type adapter (the record types).
class HoardexStorable
{
public:
    virtual ~HoardexStorable() = default;
};

// A date-time read from the older encoding (tag 16); always local time.
struct DateTimeWithoutTZ
{
    QDateTime value;
    friend bool operator==(const DateTimeWithoutTZ &a, const DateTimeWithoutTZ &b) { return a.value == b.value; }
};

// An arbitrary-precision integer, held as its canonical decimal text ("-123", "0").
struct BigInt
{
    QString decimal;
    static std::optional<BigInt> parse(const QString &text);
    friend bool operator==(const BigInt &a, const BigInt &b) { return a.decimal == b.decimal; }
};

using IntList = QList<qint64>;
using DoubleList = QList<double>;
using BoolList = QList<bool>;

struct ValueList
{
    CowVector<HoardexValue> items;
};

// An insertion-ordered map of any keys to any values.
struct ValueMap
{
    CowVector<std::pair<HoardexValue, HoardexValue>> entries;

    // Text-keyed convenience: the value under the text key, or null.
    HoardexValue value(const QString &key) const;
    bool contains(const QString &key) const;
    // Replaces an existing entry in place, else appends.
    void insert(const HoardexValue &key, const HoardexValue &value);
    qsizetype size() const { return qsizetype(entries.size()); }
};

class HoardexValue
{
public:
    enum class Kind {
        Null, Int, Double, Bool, String, Bytes, IntList, DoubleList, BoolList, StringList,
        List, Map, HoardexList, DateTime, DateTimeWithoutTZ, BigInt, Object
    };

    HoardexValue() = default;
    HoardexValue(std::nullptr_t) {}
    HoardexValue(int v) : _v(qint64(v)) {}
    HoardexValue(qint64 v) : _v(v) {}
    HoardexValue(uint v) : _v(qint64(v)) {}
    HoardexValue(double v) : _v(v) {}
    HoardexValue(bool v) : _v(v) {}
    HoardexValue(const QString &v) : _v(v) {}
    HoardexValue(const char *v) : _v(QString::fromUtf8(v)) {}
    HoardexValue(const QByteArray &v) : _v(v) {}
    HoardexValue(const IntList &v) : _v(v) {}
    HoardexValue(const DoubleList &v) : _v(v) {}
    HoardexValue(const BoolList &v) : _v(v) {}
    HoardexValue(const QStringList &v) : _v(v) {}
    HoardexValue(ValueList v) : _v(std::move(v)) {}
    HoardexValue(ValueMap v) : _v(std::move(v)) {}
    HoardexValue(std::shared_ptr<HoardexList> v);
    HoardexValue(const QDateTime &v) : _v(v) {}
    HoardexValue(const DateTimeWithoutTZ &v) : _v(v) {}
    HoardexValue(const BigInt &v) : _v(v) {}
    template<typename T, typename = std::enable_if_t<std::is_base_of_v<HoardexStorable, T>>>
    HoardexValue(std::shared_ptr<T> v)
    {
        if (v)
            _v = std::shared_ptr<HoardexStorable>(std::move(v));
    }
    // Null when empty.
    template<typename T>
    HoardexValue(const std::optional<T> &v)
    {
        if (v)
            *this = HoardexValue(*v);
    }

    Kind kind() const { return Kind(_v.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // Checked reads: a value of another kind raises HoardexTypeError.
    qint64 toInt() const;
    double toDouble() const;  // an integer is accepted too
    bool toBool() const;
    QString toString() const;
    QByteArray toBytes() const;
    IntList toIntList() const;
    DoubleList toDoubleList() const;
    BoolList toBoolList() const;
    QStringList toStringList() const;
    const ValueList &toList() const;
    const ValueMap &toMap() const;
    std::shared_ptr<HoardexList> toHoardexList() const;
    QDateTime toDateTime() const;  // also a DateTimeWithoutTZ
    DateTimeWithoutTZ toDateTimeWithoutTZ() const;
    BigInt toBigInt() const;
    std::shared_ptr<HoardexStorable> toObject() const;

    // Null reads as none; any other kind is checked as above.
    std::optional<qint64> optInt() const { return isNull() ? std::nullopt : std::optional(toInt()); }
    std::optional<double> optDouble() const { return isNull() ? std::nullopt : std::optional(toDouble()); }
    std::optional<bool> optBool() const { return isNull() ? std::nullopt : std::optional(toBool()); }
    std::optional<QString> optString() const { return isNull() ? std::nullopt : std::optional(toString()); }
    std::optional<QDateTime> optDateTime() const { return isNull() ? std::nullopt : std::optional(toDateTime()); }

    // The record held, as T; none for null; HoardexTypeError for another type.
    template<typename T>
    std::shared_ptr<T> as() const
    {
        if (isNull())
            return nullptr;
        auto p = std::dynamic_pointer_cast<T>(toObject());
        if (!p)
            throwTypeError(typeid(T).name());
        return p;
    }

    // The dynamic type of the value, as the type registry matches adapters by it.
    std::type_index typeIndex() const;
    // A readable name of the value's type, for error texts.
    QString typeName() const;

    friend bool operator==(const HoardexValue &a, const HoardexValue &b);
    friend bool operator!=(const HoardexValue &a, const HoardexValue &b) { return !(a == b); }

    [[noreturn]] void throwTypeError(const char *wanted) const;

private:
    std::variant<std::monostate, qint64, double, bool, QString, QByteArray, IntList, DoubleList, BoolList,
                 QStringList, ValueList, ValueMap, std::shared_ptr<HoardexList>, QDateTime, DateTimeWithoutTZ,
                 BigInt, std::shared_ptr<HoardexStorable>>
        _v;
};

bool operator==(const ValueList &a, const ValueList &b);
bool operator==(const ValueMap &a, const ValueMap &b);

QString describe(const HoardexValue &value);
QString describe(const HoardexKey &key);

} // namespace hoardex
