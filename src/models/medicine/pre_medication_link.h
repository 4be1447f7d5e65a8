#pragma once
// The rules of the pre-medication link picker, apart from its dialog: which lines may become
// the target of a link (no line may end up linked to itself through a chain), how an offset
// is shown and read back, and the label generated for a link.
//
// Offsets are read as whole numbers in ASCII or Bangla digits; anything else is refused with
// a message rather than read as 0.

#include "models/medicine/medicine.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvanta::pre_medication {

struct OffsetUnit
{
    QString key;  // "min", "hr", "day", "month", "year"
    int minutes;
    QString menuLabel;
    QString singular;
    QString plural;
};

const QList<OffsetUnit> &units();
const OffsetUnit &unit(const QString &key);
// The largest of year, month, day and hour that the minutes are a whole multiple of; else
// minutes.
QString unitFor(int minutes);
// The minutes in the unit, rounded toward zero.
int displayValue(int minutes, const QString &unitKey);

// The number typed in the offset field; nothing (and `error` set) for text that is no whole
// number. Blank text is 0.
std::optional<int> readOffset(const QString &text, QString *error = nullptr);

// Whether linking `source` to the candidate would make a chain that loops back to the source,
// loops elsewhere or runs longer than five lines.
bool wouldCycle(const QString &candidateId, const Medicine &source, const QList<Medicine> &candidates);
// The candidates offered: neither the source nor those that would cycle, in order.
QList<Medicine> offeredTargets(const Medicine &source, const QList<Medicine> &candidates);
// "Tab. Napa 500 mg": form, a blank, the name (the generic name when the name is empty).
QString lineLabel(const Medicine &line);

// "Premed: 30 minutes before Omeprazole"; empty without a target. The offset part is left out
// below 1.
QString generatedText(const Medicine *target, int number, const QString &unitKey, const QString &relation);

} // namespace orvanta::pre_medication
