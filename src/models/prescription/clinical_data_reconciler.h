#pragma once
// Rebuilds structured clinical entries from the printed section texts when a stored record
// has none, and picks the texts shown for sections whose stored text may be damaged. Pure
// functions; none of them fails.

#include <optional>

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

namespace orvanta {

class ClinicalDataReconciler
{
public:
    using TextEntry = QMap<QString, QString>;
    using Entries = QList<QVariantMap>;

    // The entries unchanged when there is at least one; else one entry per item of the text
    // ("name", "code" from the built-in catalogue when an item matches, "note" "", "query"
    // "false", "timeValue" "", "timeUnit" "Days"); absent when nothing results.
    static std::optional<QList<TextEntry>> reconcileDiagnosis(const QString &text,
                                                              const std::optional<QList<TextEntry>> &entries);
    // The same for investigations: "name", "loincCode", "value", "note"; an item "Name: rest"
    // whose name matches keeps the rest as its note.
    static std::optional<Entries> reconcileInvestigation(const QString &text, const std::optional<Entries> &entries);
    // The first entry of each name (compared without a trailing " (SNOMED: ...)", trimmed and
    // lower-cased); entries without a name dropped; absent when none remains.
    static std::optional<Entries> deduplicateChiefComplaints(const std::optional<Entries> &entries);
    // "• name[ — duration]" per named entry, joined with "\n• "; empty for no entries.
    static QString formatChiefComplaintPreview(const Entries &entries);
    // The stored text unless it is empty or looks like leaked internal JSON, in which case the
    // record's "preview" (when it has one) or the empty text.
    static QString resolveExaminationDisplay(const QString &text, const std::optional<QVariantMap> &examination);

    // The items of a section text: bullets removed, split at line breaks and commas, trimmed.
    static QStringList splitItems(const QString &text);
};

} // namespace orvanta
