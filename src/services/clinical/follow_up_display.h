#pragma once
// The printed follow-up line of a prescription, as the clinical documents make it from the
// stored follow-up value ("CALENDAR|...|date", "N|unit", ...) and the follow-up phrases.

#include <QString>
#include <QStringList>

namespace orvanta {

class FollowUpDisplay
{
public:
    virtual ~FollowUpDisplay() = default;
    // The follow-up line to print; empty when there is neither a date nor a phrase.
    virtual QString formatDisplay(const QString &storedValue, const QStringList &phrases) const = 0;
};

} // namespace orvanta
