#pragma once
// The one Bangla wording of a medicine line's dose phases, used alike by the printed medicine
// table, the dose memory, the medicine editor, the medicine card and its information dialog,
// so that screen and paper read the same.
//
// Every operation is pure and never throws: a phase whose dose text fails prints without it
// (logged). Lists are ordered by `sequence` first; an empty list gives an empty result.

#include "models/medicine/schedules/base_schedule.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace orvanta {

class SchedulePrintFormatter
{
public:
    using Phases = QList<std::shared_ptr<BaseSchedule>>;

    // "তারপর " (not on the first phase), dose, frequency and weekday annotations, " — " and the
    // duration (not for a one-off dose, and only with `includeDuration`), food relation and
    // position instruction. Possibly empty.
    static QString formatPhaseLine(bool isFirst, const BaseSchedule &phase, bool includeDuration = true);
    // The lines with durations, empty ones dropped, then "এভাবে চলবে" when any phase repeats.
    static QStringList formatSchedule(const Phases &phases);
    // The lines without durations, empty ones dropped, then the cycle suffix as a line of its
    // own when any phase repeats.
    static QStringList formatDoseLines(const Phases &phases, int repeatCycleCount, const QString &repeatCycleUntilUnit,
                                       const QString &repeatCycleUntilValue);
    // Exactly one entry per phase (empty for a one-off dose), so entry i belongs to phase i;
    // the last entry carries the cycle suffix when any phase repeats.
    static QStringList formatDurationLines(const Phases &phases, int repeatCycleCount,
                                           const QString &repeatCycleUntilUnit, const QString &repeatCycleUntilValue);
    // The closing phrase of a repeating course.
    static QString cycleSuffix(int count, const QString &untilUnit, const QString &untilValue);
    // The trimmed duration text; empty for a one-off dose.
    static QString durationText(const BaseSchedule &phase);

private:
    static QString buildDoseString(const BaseSchedule &phase);
    static QString frequencyAnnotation(const BaseSchedule &phase);
    static QString daysOfWeekAnnotation(const BaseSchedule &phase);
    static QString buildDurationString(const BaseSchedule &phase);
};

} // namespace orvanta
