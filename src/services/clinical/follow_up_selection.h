#pragma once
// The follow-up picker's selection string and its one-line summary.
//
// Forms: "d/m/y|number|unit" for a relative choice, "CALENDAR|d/m/y|display" and
// "CALENDAR_DAY|d/m/y|display" for a calendar choice.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class FollowUpSelection
{
public:
    // The date the string names, or none when its date field is not three whole numbers
    // forming a real calendar date: "31/2/2025" is refused, never rolled over into March.
    static std::optional<QDate> dateOf(const QString &selection);

    // The summary shown by the follow-up section: the date part (relative: "number unit পর";
    // calendar: its display text) and the trimmed items joined with ", ". Without a date part
    // "__________ " + items, or empty without items; with both, " : " joins them after a
    // calendar choice and ", " after a relative one.
    static QString formatDisplay(const std::optional<QString> &selection, const QStringList &items);
};

} // namespace orvanta
