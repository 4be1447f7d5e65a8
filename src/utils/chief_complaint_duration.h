#pragma once
// The duration wording of a chief complaint: the unit label ("Hr(s)", "Day(s)", "Wk(s)",
// "Mo(s)", "Yr(s)", "Indefinite period", "Insidious onset") and the one-line summary that
// follows a complaint's name.

#include <QString>

namespace orvanta::chief_complaint_duration {

// The normalised unit's label: trimmed and lower-cased; empty is days; "hour"/"hr"/"hrs",
// "week"/"wk", "month"/"mo", "year"/"yr", "insid", "indef" as contained; anything else days.
QString unitLabel(const QString &unit);

// "Indefinite period" or "Insidious onset" for those units; else "<number> <label>" when the
// trimmed number is not blank; then the trimmed custom context; joined by " — ".
QString formatInlineSummary(const QString &customContext, const QString &durationNumber, const QString &durationUnit);

} // namespace orvanta::chief_complaint_duration
