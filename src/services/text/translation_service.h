#pragma once
// Bangla names of months and weekdays, and dates written "15 December 2026" in Bangla wording.
// Static and pure.

#include <QString>
#include <QStringList>

namespace orvanta {

class TranslationService
{
public:
    // The Bangla month; any other text (case included) comes back unchanged.
    static QString translateMonthToBangla(const QString &englishMonth);
    // 1 = Monday .. 7 = Sunday; "" outside that range.
    static QString getBanglaWeekday(int weekday);
    // "day month year" with the month translated; any other shape unchanged. Digits stay ASCII.
    static QString translateDateToBangla(const QString &date);
    static QStringList getEnglishMonthNames();
};

} // namespace orvanta
