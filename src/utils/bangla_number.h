#pragma once
// The one reader of numbers a doctor types: ASCII or Bangla digits ("১.৫", "1.25", "২০"),
// trimmed. Everything that turns typed text into a number goes through here so that Bangla
// digits never silently read as 0 or as a default.

#include <QString>

#include <optional>

namespace orvanta {

class BanglaNumber
{
public:
    // Bangla digits "০".."৯" as "0".."9"; every other character unchanged.
    static QString toAsciiDigits(const QString &text);
    // ASCII digits as Bangla digits; every other character unchanged.
    static QString toBanglaDigits(const QString &text);
    // A whole number with an optional sign; nullopt for blank text, fractions, words, overflow.
    static std::optional<int> readInt(const QString &text);
    // A decimal number ("১.৫", "0.25", "-2"); nullopt for blank or non-numeric text and for
    // infinities and NaN.
    static std::optional<double> readDecimal(const QString &text);
    // readInt, with 0 for anything that is not a whole number; for stored fields whose
    // fallback is fixed by their format.
    static int readIntOrZero(const QString &text) { return readInt(text).value_or(0); }
};

} // namespace orvanta
