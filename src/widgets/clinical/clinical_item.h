#pragma once
// One picked clinical line: the item, its value, the amount and unit of its duration
// ("for 3 Day") and a note. A plain value; edits make copies.

#include <QString>

#include <optional>

namespace orvanta {

struct ClinicalItem
{
    QString text;
    QString value;
    QString forField;  // the amount of the duration, a number as text
    QString duration;  // the unit, such as "Day"
    QString note;

    // `text` is never replaced.
    ClinicalItem copyWith(std::optional<QString> value = std::nullopt, std::optional<QString> forField = std::nullopt,
                          std::optional<QString> duration = std::nullopt,
                          std::optional<QString> note = std::nullopt) const;

    // "Fever for 3 Day (evening)": text, value, "for " + amount, unit (only with an amount),
    // "(" + note + ")", the non-empty ones joined by single blanks.
    QString toFormattedString() const;

    bool operator==(const ClinicalItem &) const = default;
};

} // namespace orvanta
