#pragma once
// The history items as printed and previewed: one line per item in the wording of its group
// (allergy, drug, operation note, menstrual and obstetric cards, travel, oncologic therapy,
// sexual and occupational history, conditions), and the whole block as a bullet list, split
// under group titles when asked.
//
// Values are read through their text form; an absent or null value is the empty text and
// nothing is trimmed (a value of spaces prints as it is). Comparisons are exact. Pure: the
// formatter keeps nothing between calls; any thread.

#include "services/clinical/history_text_builder.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace orvanta {

class HistoryLineFormatter : public HistoryTextBuilder
{
public:
    // A condition's printable detail segments in the order of its detail fields (trimmed, never
    // empty), and its year text (empty when none).
    struct ConditionSegments
    {
        QStringList segments;
        QString year;
    };

    struct Deps
    {
        // The built-in option list of a history section ("drugHistory", "familyHistory", ...);
        // empty may be passed while the catalogue is not there: names then fall to "other".
        std::function<QStringList(const QString &section)> historyOptions;
        // The detail segments of an item (name, its "forField" text, its details map); empty:
        // conditions print without details.
        std::function<ConditionSegments(const QString &name, const QString &forField, const QVariantMap &details)>
            conditionSegments;
    };

    // The 15 group keys in print order, and a key's title ("Past Medical History", ...).
    static const QStringList &groupKeys();
    static QString groupTitle(const QString &key);

    explicit HistoryLineFormatter(Deps deps = {});

    QString buildHistoryText(const ClinicalEntryList &items, Options options) const override;
    QString renderHistoryLine(const ClinicalEntry &item, bool forPrint) const override;

    // The group of an item: its "forField" when that is a group key ("neg_..." is "negative"),
    // a personal-history name ("Smoking: ..."), a listed past medical condition, the first
    // option list holding the name, else "other".
    QString inferHistoryGroup(const ClinicalEntry &item) const;
    // The one-line summaries of the menstrual and the obstetric and gynaecological cards;
    // empty when nothing is filled in.
    static QString renderMenstrualSummary(const QVariantMap &details);
    static QString renderGynaeSummary(const QVariantMap &details);

private:
    QString _generalLine(const ClinicalEntry &item, const QVariantMap *details, bool forPrint) const;

    Deps _deps;
};

} // namespace orvanta
