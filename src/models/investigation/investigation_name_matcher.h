#pragma once
// Loose matching of investigation names as doctors and laboratories write them: "CBC",
// "Complete Blood Count" and "Haemogram" are one test; "S. Creatinine" belongs to "RFT".
// Pure functions; never fail.

#include <optional>

#include <QString>

namespace orvanta {

class InvestigationNameMatcher
{
public:
    // Trimmed, lower-cased, without a leading run of bullets, hyphens, asterisks, full stops,
    // digits, closing parentheses and blanks; every other run of characters outside a-z, 0-9
    // and the Bangla block made one space.
    static QString normalize(const QString &name);

    // Equal, one contains the other, or both in one analyte group. False when either is empty.
    static bool matches(const std::optional<QString> &a, const std::optional<QString> &b);
    // Whether the analyte `parameterName` is part of the test or panel `testName`.
    static bool parameterBelongsTo(const QString &parameterName, const QString &testName);
};

} // namespace orvanta
