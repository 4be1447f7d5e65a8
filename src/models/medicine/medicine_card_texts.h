#pragma once
// How a medicine card words a line that has no structured schedules: the dose rows of its
// stored dose text (the editor's pipe rows, or plain counts such as "1+0+1") and its duration
// phrase. Lines with schedules are worded by SchedulePrintFormatter, as printed.
//
// The form of a line is read by the editor's form reading (MedicineFormHelpers), the same for
// one stored row and for several: "Suspension" is a syrup, not an insulin pen, and "Eye Oint."
// reads alike in both shapes.

#include "models/medicine/schedules/base_schedule.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace orvanta::medicine_card_texts {

enum class FormClass { counted, topical, infusion, injection, inhaled, drops, suppository, insulin };

FormClass classify(const QString &form);
// Ointment-like forms, whose interval text the card shows under the dose.
bool isTopicalForm(const QString &form);

struct DoseRow
{
    // "তারপর " goes in front (a later stored row whose then-flag is on).
    bool then = false;
    // Counted rows are dose codes and a unit; the others one line of text.
    bool counted = false;
    QList<int> codes;
    QString unit;
    QString text;

    bool operator==(const DoseRow &) const = default;
};

// The rows shown for a dose text; empty for a blank text. Counted rows without counts are
// left out (and give no "তারপর ").
QList<DoseRow> doseRows(const QString &form, const QString &dosage);
// A row as plain text: counts in Bangla digits and fraction labels joined by " + ", then
// " " and the unit; "তারপর " in front when it has one.
QString rowText(const DoseRow &row);

// A count as typed ("১/২", "2", "-4"): Bangla digits read, "a/b" by parseFractionToCode, any
// other text 0.
int countCode(const QString &value);
// 1/4 -1, 1/2 -2, 3/4 -3; every other text 0.
int parseFractionToCode(const QString &text);

struct Duration
{
    QString number;
    QString unit;
    bool operator==(const Duration &) const = default;
};
// "7 days" -> 7, "Days"; "চলবে" / "Continues" -> "চলবে", "চলবে"; "0 সপ্তাহ" -> "", "সপ্তাহ".
Duration parseDuration(const QString &text);

// What the card knows of a line's duration.
struct DurationSource
{
    QList<std::shared_ptr<BaseSchedule>> schedules;
    QString dosage;
    Duration duration;
    QString interval;
    QString tillNumber;
    QString tillUnit;
};
// The duration lines, "\n" between them; may be empty.
QString durationForDisplay(const DurationSource &source);
// One stored row's duration phrase ("৭ দিন, পর পর ২ মাস পর্যন্ত").
QString rowPhrase(const QStringList &fields);

} // namespace orvanta::medicine_card_texts
