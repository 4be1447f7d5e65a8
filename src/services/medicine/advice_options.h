#pragma once
// What the advice popup of the medicine line editor offers for a query: flat options (the
// medicine's remembered advice, custom lines, built-in phrases, chosen advice), the built-in
// instructions grouped by category, and whether the query may be created as new advice.
// Pure functions over the lists the editor holds.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

struct AdviceCategoryGroup
{
    QString category; // a MedicineInstructionData category key
    QStringList items; // Bangla texts, catalogue order

    bool operator==(const AdviceCategoryGroup &) const = default;
};

struct AdviceOfferings
{
    QStringList flat; // distinct, in offer order; none equal to a phonetic item
    QList<AdviceCategoryGroup> groups; // category order, empty groups dropped
    bool create = false;
};

class AdviceOptions
{
public:
    struct Sources
    {
        QStringList medicineAdvice; // this medicine's, most used first
        QStringList custom; // the doctor's own lines, stored order
        QStringList selected; // the line's advice
    };

    // `query` is trimmed here. `phonetic` are the texts of the phonetic panel.
    static AdviceOfferings build(const QString &query, const Sources &sources, const QStringList &phonetic);
    // The groups shown under the tabs: all of them with no category chosen, else only the
    // chosen category's group (none when it has no group for this query).
    static QList<AdviceCategoryGroup> shownGroups(const QList<AdviceCategoryGroup> &groups,
                                                  const std::optional<QString> &chosen);
    // The phonetic panel of a query: with no Bangla in a non-empty query, up to five Bangla
    // spellings of it from `suggestions`, blanks and repeats skipped.
    static QStringList phoneticItems(const QString &query, const QStringList &suggestions);
};

} // namespace orvanta
