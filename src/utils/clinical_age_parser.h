#pragma once
// A free-text age, Bangla included, as a fractional number of years for the clinical rules.

#include <QString>

#include <optional>

namespace orvanta {

class ClinicalAgeParser
{
public:
    // Sums every "<number> [unit]" in the text: years (no unit, y..., বছর), months (m..., মাস),
    // weeks (w..., সপ্তাহ) and days (d..., দিন). Bangla digits read as ASCII ones. None for a
    // blank text, no number, or a total outside 0..130.
    static std::optional<double> parseAgeYears(const QString &text);
};

} // namespace orvanta
