#include "services/text/translation_service.h"

namespace orvanta {

namespace {
const std::pair<const char *, const char *> kMonths[] = {
    {"January", "জানুয\u09BCারি"}, {"February", "ফেব্রুয\u09BCারি"}, {"March", "মার্চ"}, {"April", "এপ্রিল"},
    {"May", "মে"}, {"June", "জুন"}, {"July", "জুলাই"}, {"August", "আগস্ট"}, {"September", "সেপ্টেম্বর"},
    {"October", "অক্টোবর"}, {"November", "নভেম্বর"}, {"December", "ডিসেম্বর"},
};
} // namespace

QString TranslationService::translateMonthToBangla(const QString &englishMonth)
{
    for (const auto &[en, bn] : kMonths)
        if (englishMonth == QLatin1String(en))
            return QString::fromUtf8(bn);
    return englishMonth;
}

QString TranslationService::getBanglaWeekday(int weekday)
{
    static const char *const days[] = {"সোমবার", "মঙ্গলবার", "বুধবার", "বৃহস্পতিবার", "শুক্রবার", "শনিবার", "রবিবার"};
    if (weekday < 1 || weekday > 7)
        return {};
    return QString::fromUtf8(days[weekday - 1]);
}

QString TranslationService::translateDateToBangla(const QString &date)
{
    const QStringList parts = date.split(QLatin1Char(' '));
    if (parts.size() != 3)
        return date;
    return parts[0] + QLatin1Char(' ') + translateMonthToBangla(parts[1]) + QLatin1Char(' ') + parts[2];
}

QStringList TranslationService::getEnglishMonthNames()
{
    QStringList out;
    for (const auto &[en, bn] : kMonths)
        out << QString::fromLatin1(en);
    return out;
}

} // namespace orvanta
