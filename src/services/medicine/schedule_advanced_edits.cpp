#include "services/medicine/schedule_advanced_edits.h"

#include "utils/bangla_number.h"

#include <algorithm>

namespace orvanta {

namespace {

const QString kAlternate = QStringLiteral("পর পর");

bool validRow(const MedicineLineDraft &d, int row)
{
    return row >= 0 && row < d.rows.size();
}

bool isContinueWord(const QString &unit)
{
    return unit == QStringLiteral("চলবে") || unit == QLatin1String("Continue") || unit == QLatin1String("Ongoing");
}

} // namespace

bool ScheduleAdvancedEdits::alternateDays(const ScheduleRowData &row)
{
    return row.interval == kAlternate;
}

bool ScheduleAdvancedEdits::continues(const ScheduleRowData &row)
{
    return isContinueWord(row.durationUnit);
}

bool ScheduleAdvancedEdits::tillContinues(const ScheduleRowData &row)
{
    return row.tillUnit == QStringLiteral("চলবে") || row.tillUnit == QLatin1String("Continues");
}

bool ScheduleAdvancedEdits::isAdvanced(const ScheduleRowData &row)
{
    return row.frequencyType != ScheduleFrequencyType::daily || row.repeatCycle || alternateDays(row)
           || row.showEvabeOnPrint;
}

bool ScheduleAdvancedEdits::anyExpanded(const MedicineLineDraft &draft)
{
    return std::any_of(draft.advanceExpanded.cbegin(), draft.advanceExpanded.cend(), [](bool on) { return on; });
}

bool ScheduleAdvancedEdits::normalise(ScheduleRowData &row)
{
    static const QStringList kEvabeUnits{QStringLiteral("ঘণ্টা"), QStringLiteral("দিন"), QStringLiteral("সপ্তাহ"),
                                         QStringLiteral("মাস"), QStringLiteral("বছর")};
    const QString till = ScheduleRowData::normaliseTillUnit(row.tillUnit);
    QString evabe = ScheduleRowData::normaliseTillUnit(row.evabeUnit);
    // The "this way for N units" clause prints only a span of time.
    if (!kEvabeUnits.contains(evabe))
        evabe = QStringLiteral("মাস");
    const bool changed = till != row.tillUnit || evabe != row.evabeUnit;
    row.tillUnit = till;
    row.evabeUnit = evabe;
    return changed;
}

bool ScheduleAdvancedEdits::toggleAlternateDays(MedicineLineDraft &d, int row)
{
    if (!validRow(d, row))
        return false;
    ScheduleRowData &r = d.rows[row];
    if (alternateDays(r)) {
        r.interval.clear();
        r.tillNumber.clear();
    } else {
        r.interval = kAlternate;
        r.showEvabeOnPrint = true;
    }
    return true;
}

bool ScheduleAdvancedEdits::toggleRepeatClause(MedicineLineDraft &d, int row)
{
    if (!validRow(d, row))
        return false;
    ScheduleRowData &r = d.rows[row];
    r.showEvabeOnPrint = !r.showEvabeOnPrint;
    if (r.showEvabeOnPrint) {
        if (r.interval.isEmpty())
            r.interval = kAlternate;
        // "This way" needs a span to repeat over, which an endless phase has not.
        if (r.durationUnit == QStringLiteral("চলবে")) {
            r.durationValue = QStringLiteral("১");
            r.durationUnit = QStringLiteral("মাস");
        }
    }
    return true;
}

bool ScheduleAdvancedEdits::toggleContinue(MedicineLineDraft &d, int row)
{
    if (!validRow(d, row))
        return false;
    ScheduleRowData &r = d.rows[row];
    if (continues(r)) {
        r.durationValue = QStringLiteral("১");
        r.durationUnit = QStringLiteral("মাস");
    } else {
        r.durationValue.clear();
        r.durationUnit = QStringLiteral("চলবে");
    }
    return true;
}

QString ScheduleAdvancedEdits::setTillNumber(MedicineLineDraft &d, int row, const QString &text, bool english)
{
    if (!validRow(d, row))
        return QString();
    const QString trimmed = text.trimmed();
    const std::optional<int> count = BanglaNumber::readInt(trimmed);
    if (!trimmed.isEmpty() && count.value_or(-1) < 0) {
        return english ? QStringLiteral("\"%1\" is not a number").arg(trimmed)
                       : QStringLiteral("\"%1\" সংখ্যা নয়").arg(trimmed);
    }
    // The field shows an unset count as zero; zero is no count.
    d.rows[row].tillNumber = count.value_or(0) > 0 ? trimmed : QString();
    return QString();
}

bool ScheduleAdvancedEdits::setTillUnit(MedicineLineDraft &d, int row, const QString &unit)
{
    if (!validRow(d, row))
        return false;
    ScheduleRowData &r = d.rows[row];
    r.tillUnit = unit.trimmed().isEmpty() ? QStringLiteral("মাস") : ScheduleRowData::normaliseTillUnit(unit);
    if (tillContinues(r))
        r.tillNumber.clear();
    return true;
}

bool ScheduleAdvancedEdits::toggleWeekday(MedicineLineDraft &d, int row, int day)
{
    if (!validRow(d, row) || day < 0 || day > 6)
        return false;
    QList<int> &days = d.rowDaysOfWeek[row];
    if (days.contains(day))
        days.removeAll(day);
    else
        days.append(day);
    std::sort(days.begin(), days.end());
    return true;
}

QString ScheduleAdvancedEdits::phaseLabel(int row, bool english)
{
    const QString number = QString::number(row + 1);
    if (english)
        return QStringLiteral("Phase ") + number;
    // Bangla digits read well up to ten; longer schedules keep ASCII digits.
    return QStringLiteral("পর্যায় ") + (row < 10 ? BanglaNumber::toBanglaDigits(number) : number);
}

QString ScheduleAdvancedEdits::weekdayLabel(int day, bool english)
{
    static const QStringList kEn{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const QStringList kBn{QStringLiteral("রবি"), QStringLiteral("সোম"), QStringLiteral("মঙ্গল"),
                                 QStringLiteral("বুধ"), QStringLiteral("বৃহ"), QStringLiteral("শুক্র"),
                                 QStringLiteral("শনি")};
    return (english ? kEn : kBn).value(day);
}

} // namespace orvanta
