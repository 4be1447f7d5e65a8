#pragma once
// The typed face of a box. Box<T> hands values out as T: records (types derived from
// HoardexStorable) as std::shared_ptr<T>, other values as std::optional<T>. A stored value
// of another type fails with HoardexTypeError at the moment it is handed out.

#include "hoardex/box/box_base.h"
#include "hoardex/hoardex_error.h"

#include <cxxabi.h>

namespace hoardex {

template<typename T, typename = void>
struct BoxValueTraits
{
    using Result = std::optional<T>;
    static Result absent() { return std::nullopt; }
    static Result from(const HoardexValue &v);
    static HoardexValue to(const T &v) { return HoardexValue(v); }
};

template<typename T>
struct BoxValueTraits<T, std::enable_if_t<std::is_base_of_v<HoardexStorable, T>>>
{
    using Result = std::shared_ptr<T>;
    static Result absent() { return nullptr; }
    static Result from(const HoardexValue &v) { return v.as<T>(); }
    static HoardexValue to(const std::shared_ptr<T> &v) { return HoardexValue(v); }
};

template<>
struct BoxValueTraits<HoardexValue>
{
    using Result = HoardexValue;
    static Result absent() { return {}; }
    static Result from(const HoardexValue &v) { return v; }
    static HoardexValue to(const HoardexValue &v) { return v; }
};

template<typename T, typename E>
typename BoxValueTraits<T, E>::Result BoxValueTraits<T, E>::from(const HoardexValue &v)
{
    if (v.isNull())
        return std::nullopt;
    if constexpr (std::is_same_v<T, QString>) return v.toString();
    else if constexpr (std::is_same_v<T, qint64>) return v.toInt();
    else if constexpr (std::is_same_v<T, int>) return int(v.toInt());
    else if constexpr (std::is_same_v<T, double>) return v.toDouble();
    else if constexpr (std::is_same_v<T, bool>) return v.toBool();
    else if constexpr (std::is_same_v<T, QByteArray>) return v.toBytes();
    else if constexpr (std::is_same_v<T, QStringList>) return v.toStringList();
    else if constexpr (std::is_same_v<T, IntList>) return v.toIntList();
    else if constexpr (std::is_same_v<T, DoubleList>) return v.toDoubleList();
    else if constexpr (std::is_same_v<T, ValueList>) return v.toList();
    else if constexpr (std::is_same_v<T, ValueMap>) return v.toMap();
    else if constexpr (std::is_same_v<T, QDateTime>) return v.toDateTime();
    else static_assert(sizeof(T) == 0, "no box value conversion for this type");
}

template<typename T>
QString boxTypeName()
{
    int status = 0;
    char *demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    QString name = status == 0 && demangled ? QString::fromLatin1(demangled) : QString::fromLatin1(typeid(T).name());
    std::free(demangled);
    return name;
}

template<typename T>
class BoxImpl : public BoxBaseImpl
{
public:
    using Traits = BoxValueTraits<T>;
    using Result = typename Traits::Result;

    using BoxBaseImpl::BoxBaseImpl;

    // The value under the key, or defaultValue when absent.
    Result get(const HoardexKey &key, Result defaultValue = Traits::absent()) const
    {
        checkOpen();
        // One hash probe, no reference count touched, and the stored value handed out shared.
        const Frame *frame = keystore().find(key);
        if (!frame)
            return defaultValue;
        return Traits::from(frame->value());
    }

    // Values in key order, taken now.
    std::vector<Result> values() const
    {
        checkOpen();
        std::vector<Result> out;
        out.reserve(size_t(length()));
        auto it = iterator();
        while (it.moveNext())
            out.push_back(Traits::from(it.value()->value()));
        return out;
    }

    std::vector<std::pair<HoardexKey, Result>> toMap() const
    {
        std::vector<std::pair<HoardexKey, Result>> out;
        for (auto &[k, v] : toValueMap())
            out.emplace_back(k, Traits::from(v));
        return out;
    }

    template<typename V>
    QCoro::Task<void> put(HoardexKey key, const V &value)
    {
        return BoxBaseImpl::put(std::move(key), HoardexValue(value));
    }

    template<typename V>
    QCoro::Task<void> putAll(const std::vector<std::pair<HoardexKey, V>> &entries)
    {
        std::vector<std::pair<HoardexKey, HoardexValue>> raw;
        raw.reserve(entries.size());
        for (const auto &[k, v] : entries)
            raw.emplace_back(k, HoardexValue(v));
        return putAllValues(std::move(raw));
    }

    template<typename V>
    QCoro::Task<qint64> add(const V &value)
    {
        return BoxBaseImpl::add(HoardexValue(value));
    }
};

template<typename T>
using Box = BoxImpl<T>;

} // namespace hoardex
