#pragma once
// The follow-up picker's encoded value: "d/m/yyyy|count|unit" (relative: দিন, সপ্তাহ, মাস,
// বছর), "CALENDAR|d/m/yyyy|label", "CALENDAR_DAY|d/m/yyyy|label", or free text ("09 Apr
// 2025", "7 Days", "2 months").

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvanta::follow_up_value {

// The date the value stands for, counted from `now`; none when it names none. Out-of-range
// day or month parts carry over as calendar arithmetic does; relative values count calendar
// days, months and years.
std::optional<QDateTime> parse(const QString &encoded, const QDateTime &now);

} // namespace orvanta::follow_up_value
