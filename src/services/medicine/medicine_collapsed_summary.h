#pragma once
// What the collapsed medicine line editor shows: one line per phase, its parts (schedule,
// advice, duration) in the order of the doctor's printed medicine columns, then the cycle text
// when a phase repeats. Pure functions; the view draws the parts with dashed leaders between.

#include "services/medicine/medicine_line_rows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace orvanta {

struct CollapsedPart
{
    QString id; // "dosage", "advice" or "duration"
    QString text;

    bool operator==(const CollapsedPart &) const = default;
};

class MedicineCollapsedSummary
{
public:
    // "medicine", "dosage", "advice", "duration": the order until the doctor's columns are read.
    static const QStringList &builtInOrder();

    // One entry per phase, in phase order. Each holds the phase's parts in `order`; an id that
    // is not a part ("medicine", anything unknown) and a text that is blank give no part. Advice
    // belongs to the first phase only. A phase that cannot be written has no schedule or
    // duration part. A line without phases gives an empty list.
    static QList<QList<CollapsedPart>> lines(const MedicineLineDraft &draft, const QString &lineType,
                                             const QStringList &order);
    // The closing cycle text ("এভাবে ৩ চক্র", ...) when any phase repeats; "" otherwise.
    static QString cycleLine(const MedicineLineDraft &draft);

    // The ids of the visible columns by ascending "order", from the doctor's stored medicine
    // column settings. nullopt (keep the current order) for an empty list, an unreadable entry
    // or no visible column.
    static std::optional<QStringList> fieldOrder(const QList<QVariantMap> &columnSettings);
};

} // namespace orvanta
