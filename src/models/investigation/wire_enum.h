#pragma once
// Enumerations that are stored and exchanged by a wire text. Records and JSON hold the wire
// text, never the index, so reordering values never changes stored data. `fromWire` compares
// exactly (case-sensitive, untrimmed) in declaration order and falls back to the enum's
// default for none, an empty text or an unknown text: a foreign text is never an error.
//
// An enum opts in by specialising WireEnumTraits with its type name, its default and one
// {value, name, wire} entry per value in declaration order.

#include <QString>

#include <optional>

namespace orvanta {

template<typename E>
struct WireEnumEntry
{
    E value;
    const char *name;
    const char *wire;
};

template<typename E>
struct WireEnumTraits;

template<typename E>
QString wireOf(E value)
{
    for (const auto &e : WireEnumTraits<E>::kEntries)
        if (e.value == value)
            return QString::fromLatin1(e.wire);
    return QString::fromLatin1(WireEnumTraits<E>::kEntries[0].wire);
}

template<typename E>
E fromWire(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return WireEnumTraits<E>::kDefault;
    for (const auto &e : WireEnumTraits<E>::kEntries)
        if (*text == QLatin1String(e.wire))
            return e.value;
    return WireEnumTraits<E>::kDefault;
}

// "<Type>.<value>", e.g. "InvestigationSource.manualEntry".
template<typename E>
QString wireEnumText(E value)
{
    for (const auto &e : WireEnumTraits<E>::kEntries)
        if (e.value == value)
            return QLatin1String(WireEnumTraits<E>::kTypeName) + u'.' + QLatin1String(e.name);
    return QString();
}

} // namespace orvanta
