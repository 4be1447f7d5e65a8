#pragma once
// Small pure rules shared by the medicine search dialog, its selection and the hosts that
// apply its reordering: the identity key of a catalogue row, Bangla-aware numbers, and the
// one reordering rule every holder of medicine lines uses.

#include "models/medicine/medicine_data.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace orvanta::medicine_search {

// "Tablet " -> "tab", "Eye Drops" -> "drop", "Pessary" -> "pessary": the first word of a fixed
// list that the lower-cased form contains, else the lower-cased form itself.
QString normalizeDosageForm(const QString &form);
// Name and strength, lower-cased with runs of white space collapsed, "_" and the normalised
// form ("napa 500 mg_tab"). Company and category take no part: it decides duplicates and the
// selected mark.
QString uniqueKey(const MedicineData &row);
// The key the usage store keeps a medicine under: name_strength_form, lower-cased.
QString pinKey(const MedicineData &row);
// Bangla digits read as ASCII ones; other characters stay.
QString banglaDigitsToAscii(const QString &text);
// A whole number in ASCII or Bangla digits after trimming; 0 for anything else.
int parseIntWithBangla(const QString &text);
// The label of a row: name, a blank and the strength when there is one.
QString catalogueName(const MedicineData &row);

// The items named by `ids` take, in the order of `ids`, the positions those items held;
// items not named keep theirs; unknown ids are skipped and an id named twice counts once.
template<typename T, typename IdOf>
QList<T> reorderByIds(const QList<T> &items, const QStringList &ids, IdOf idOf)
{
    QHash<QString, qsizetype> indexOf;
    for (qsizetype i = 0; i < items.size(); ++i)
        indexOf.insert(idOf(items[i]), i);
    QList<qsizetype> picked;
    QSet<QString> seen;
    for (const QString &id : ids) {
        const auto it = indexOf.constFind(id);
        if (it == indexOf.constEnd() || seen.contains(id))
            continue;
        seen.insert(id);
        picked.append(*it);
    }
    QList<qsizetype> slots = picked;
    std::sort(slots.begin(), slots.end());
    QList<T> out = items;
    for (qsizetype k = 0; k < slots.size(); ++k)
        out[slots[k]] = items[picked[k]];
    return out;
}

} // namespace orvanta::medicine_search
