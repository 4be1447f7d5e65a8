#include "models/medicine/schedule_print_formatter.h"

#include "models/medicine/medicine_form_helpers.h"

#include <QDebug>

#include <algorithm>
#include <exception>

namespace orvanta {

namespace {

const QString kOngoing = QStringLiteral("চলবে");

SchedulePrintFormatter::Phases sortedBySequence(const SchedulePrintFormatter::Phases &phases)
{
    SchedulePrintFormatter::Phases out;
    for (const auto &p : phases)
        if (p)
            out.append(p);
    std::stable_sort(out.begin(), out.end(),
                     [](const auto &a, const auto &b) { return a->sequence() < b->sequence(); });
    return out;
}

bool anyRepeats(const SchedulePrintFormatter::Phases &phases)
{
    return std::any_of(phases.cbegin(), phases.cend(), [](const auto &p) { return p->repeatCycle(); });
}

QString foodRelationPhrase(FoodRelation relation)
{
    switch (relation) {
    case FoodRelation::none:
        return {};
    case FoodRelation::withFood:
        return QStringLiteral("খাবারের সাথে");
    case FoodRelation::beforeMeal30:
        return QStringLiteral("খাবারের ৩০ মিনিট আগে");
    case FoodRelation::afterMeal2h:
        return QStringLiteral("খাবারের ২ ঘণ্টা পরে");
    case FoodRelation::fasting:
        return QStringLiteral("খালি পেটে");
    case FoodRelation::withFattyMeal:
        return QStringLiteral("চর্বিযুক্ত খাবারের সাথে");
    case FoodRelation::atBedtime:
        return QStringLiteral("রাতে ঘুমানোর আগে");
    case FoodRelation::beforeBreakfast:
        return QStringLiteral("সকালের নাস্তার আগে");
    }
    return {};
}

} // namespace

QString SchedulePrintFormatter::buildDoseString(const BaseSchedule &phase)
{
    try {
        return phase.getDisplayString();
    } catch (const std::exception &e) {
        qDebug().noquote() << "SchedulePrintFormatter: getDisplayString failed: " + QString::fromUtf8(e.what());
    }
    return {};
}

QString SchedulePrintFormatter::frequencyAnnotation(const BaseSchedule &phase)
{
    switch (phase.frequencyType()) {
    case ScheduleFrequencyType::daily:
    case ScheduleFrequencyType::weekdays:
        return {};
    case ScheduleFrequencyType::alternateDay:
        return QStringLiteral("(এক দিন পর পর)");
    case ScheduleFrequencyType::everyNDays:
        return QStringLiteral("(প্রতি ")
            + MedicineFormHelpers::convertToBanglaNumber(QString::number(phase.intervalDays()))
            + QStringLiteral(" দিন পর পর)");
    case ScheduleFrequencyType::weekly:
        return QStringLiteral("(সপ্তাহে একদিন)");
    case ScheduleFrequencyType::prn:
        return QStringLiteral("(প্রয়োজনে)");
    case ScheduleFrequencyType::stat:
        return QStringLiteral("(একবার)");
    case ScheduleFrequencyType::biweekly:
        return QStringLiteral("(প্রতি ২ সপ্তাহে)");
    case ScheduleFrequencyType::every3Months:
        return QStringLiteral("(প্রতি ৩ মাসে)");
    case ScheduleFrequencyType::every6Months:
        return QStringLiteral("(প্রতি ৬ মাসে)");
    case ScheduleFrequencyType::yearly:
        return QStringLiteral("(বছরে একবার)");
    }
    return {};
}

QString SchedulePrintFormatter::daysOfWeekAnnotation(const BaseSchedule &phase)
{
    static const QStringList kDayNames = {
        QStringLiteral("রবি"), QStringLiteral("সোম"), QStringLiteral("মঙ্গল"), QStringLiteral("বুধ"),
        QStringLiteral("বৃহ"),  QStringLiteral("শুক্র"), QStringLiteral("শনি"),
    };
    if (!phase.daysOfWeek() || phase.daysOfWeek()->isEmpty())
        return {};
    QList<int> days = *phase.daysOfWeek();
    std::sort(days.begin(), days.end());
    QStringList names;
    for (int d : days)
        if (d >= 0 && d <= 6)
            names.append(kDayNames.at(d));
    if (names.isEmpty())
        return {};
    return QLatin1Char('(') + names.join(QLatin1Char('-')) + QLatin1Char(')');
}

QString SchedulePrintFormatter::buildDurationString(const BaseSchedule &phase)
{
    if (phase.durationUnit() == kOngoing || phase.durationValue() == kOngoing)
        return kOngoing;
    QString out;
    if (!phase.durationValue().isEmpty() && phase.durationValue() != QLatin1String("0"))
        out = phase.durationValue() + QLatin1Char(' ') + phase.durationUnit();
    else if (!phase.durationUnit().isEmpty())
        out = phase.durationUnit();

    const bool openTill = phase.tillUnit() == kOngoing;
    if (phase.hasInterval() && !phase.intervalPattern().isEmpty() && (!phase.tillNumber().isEmpty() || openTill)) {
        out += QStringLiteral(", ") + phase.intervalPattern();
        if (phase.showEvabe())
            out += QStringLiteral(" এভাবে");
        if (openTill)
            out += QStringLiteral(" চলবে");
        else
            out += QLatin1Char(' ') + phase.tillNumber() + QLatin1Char(' ') + phase.tillUnit()
                + QStringLiteral(" পর্যন্ত");
        return out;
    }
    if (phase.showEvabe()) {
        if (!phase.evabeNumber().isEmpty())
            out += QStringLiteral(", এভাবে ") + phase.evabeNumber() + QLatin1Char(' ') + phase.evabeUnit()
                + QStringLiteral(" পর্যন্ত");
        else
            out += QStringLiteral(", এভাবে");
    }
    return out;
}

QString SchedulePrintFormatter::durationText(const BaseSchedule &phase)
{
    if (phase.frequencyType() == ScheduleFrequencyType::stat)
        return {};
    return buildDurationString(phase).trimmed();
}

QString SchedulePrintFormatter::formatPhaseLine(bool isFirst, const BaseSchedule &phase, bool includeDuration)
{
    QString line;
    if (!isFirst && phase.showTarapor())
        line += QStringLiteral("তারপর ");
    line += buildDoseString(phase);
    const QString frequency = frequencyAnnotation(phase);
    if (!frequency.isEmpty())
        line += QLatin1Char(' ') + frequency;
    const QString days = daysOfWeekAnnotation(phase);
    if (!days.isEmpty())
        line += QLatin1Char(' ') + days;
    if (includeDuration && phase.frequencyType() != ScheduleFrequencyType::stat) {
        const QString duration = durationText(phase);
        if (!duration.isEmpty())
            line += QStringLiteral(" — ") + duration;
    }
    const QString food = foodRelationPhrase(phase.foodRelation());
    if (!food.isEmpty())
        line += QStringLiteral(", ") + food;
    if (phase.positionInstruction() && !phase.positionInstruction()->isEmpty())
        line += QStringLiteral(", ") + *phase.positionInstruction();
    return line;
}

QStringList SchedulePrintFormatter::formatSchedule(const Phases &phases)
{
    const Phases sorted = sortedBySequence(phases);
    QStringList lines;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const QString line = formatPhaseLine(i == 0, *sorted.at(i), true);
        if (!line.isEmpty())
            lines.append(line);
    }
    if (anyRepeats(sorted))
        lines.append(QStringLiteral("এভাবে চলবে"));
    return lines;
}

QStringList SchedulePrintFormatter::formatDoseLines(const Phases &phases, int repeatCycleCount,
                                                    const QString &repeatCycleUntilUnit,
                                                    const QString &repeatCycleUntilValue)
{
    const Phases sorted = sortedBySequence(phases);
    QStringList lines;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const QString line = formatPhaseLine(i == 0, *sorted.at(i), false);
        if (!line.isEmpty())
            lines.append(line);
    }
    if (anyRepeats(sorted))
        lines.append(cycleSuffix(repeatCycleCount, repeatCycleUntilUnit, repeatCycleUntilValue));
    return lines;
}

QStringList SchedulePrintFormatter::formatDurationLines(const Phases &phases, int repeatCycleCount,
                                                        const QString &repeatCycleUntilUnit,
                                                        const QString &repeatCycleUntilValue)
{
    const Phases sorted = sortedBySequence(phases);
    QStringList lines;
    for (const auto &phase : sorted)
        lines.append(durationText(*phase));
    if (!lines.isEmpty() && anyRepeats(sorted))
        lines.last() += QLatin1Char(' ') + cycleSuffix(repeatCycleCount, repeatCycleUntilUnit, repeatCycleUntilValue);
    return lines;
}

QString SchedulePrintFormatter::cycleSuffix(int count, const QString &untilUnit, const QString &untilValue)
{
    if (count > 1)
        return QStringLiteral("এভাবে ") + MedicineFormHelpers::convertToBanglaNumber(QString::number(count))
            + QStringLiteral(" চক্র");
    if (!untilValue.isEmpty())
        return QStringLiteral("এভাবে ") + untilValue + QLatin1Char(' ') + untilUnit + QStringLiteral(" চলবে");
    return QStringLiteral("এভাবে চলবে");
}

} // namespace orvanta
