#pragma once
// What the doctor has ticked on the quick examination grid: one mark per catalogue finding
// (normal or abnormal, with the chosen qualifier options) and the doctor's own free findings
// per section. The examination workspace owns one state per open examination and changes it
// in place; the examination record saves toJson under "quickExam" when the state is not empty
// and prints noteLines.
//
// Keys: a mark id is "<system>|<section>|<finding label>" (QuickExamCatalog::markId), a
// section key "<system>|<section>". Findings with a binding key belong to the system tabs and
// are never marked here.

#include "data/examination/quick_exam_catalog.h"
#include "models/examination/text_keyed_list_map.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

// Treated as immutable: changes go through copyWith.
class QuickExamMark
{
public:
    using Qualifiers = TextKeyedListMap<QString>;

    explicit QuickExamMark(bool abnormal, Qualifiers qualifiers = {})
        : abnormal(abnormal), qualifiers(std::move(qualifiers))
    {
    }

    bool abnormal;
    // Qualifier label (for example "Site") to the one option chosen for it.
    Qualifiers qualifiers;

    // The same abnormal flag with the given qualifiers, or a copy of the current ones.
    QuickExamMark copyWith(std::optional<Qualifiers> newQualifiers = std::nullopt) const
    {
        return QuickExamMark(abnormal, newQualifiers ? std::move(*newQualifiers) : qualifiers);
    }

    friend bool operator==(const QuickExamMark &a, const QuickExamMark &b)
    {
        return a.abnormal == b.abnormal && a.qualifiers == b.qualifiers;
    }
};

class QuickExamState
{
public:
    using Marks = TextKeyedListMap<QuickExamMark>;
    using CustomFindings = TextKeyedListMap<QStringList>;

    // The maps are adopted as given.
    explicit QuickExamState(Marks marks = {}, CustomFindings custom = {})
        : marks(std::move(marks)), custom(std::move(custom))
    {
    }

    Marks marks;
    // Section key to free findings; an empty list counts as absent everywhere.
    CustomFindings custom;

    std::optional<QuickExamMark> markFor(const QString &systemId, const QString &sectionId,
                                         const QString &label) const;

    // Removes the finding's mark (qualifiers included) when there is one; otherwise adds a
    // mark at the end that is abnormal exactly when the finding is not a normal one.
    void toggle(const QString &systemId, const QString &sectionId, const QuickExamItem &item);

    // Chooses `option` for the qualifier, or clears it when it is already the chosen one.
    // A finding without a mark gets an abnormal one, whatever the finding's normal flag.
    void setQualifier(const QString &systemId, const QString &sectionId, const QString &label,
                      const QString &qualifierLabel, const QString &option);

    // Appends the trimmed text unless it is blank or already in the section (case-sensitive).
    void addCustom(const QString &systemId, const QString &sectionId, const QString &text);
    // Removes the first exact match; the section's list stays, possibly empty.
    void removeCustom(const QString &systemId, const QString &sectionId, const QString &text);

    bool sectionTouched(const QString &systemId, const QString &sectionId) const;

    // In every untouched section of the system, marks the section's first normal finding
    // normal, unless that finding has a binding key. Unknown system ids do nothing.
    void markSystemNormal(const QString &systemId);
    void markAllNormal();

    bool systemHasAbnormal(const QString &systemId) const;
    // System ids with a mark or a non-empty free list, in order of first appearance.
    QStringList touchedSystems() const;
    int abnormalCount() const;
    bool isEmpty() const;

    // A deep copy, taken before "mark normal" and "clear all" so both can be undone.
    QuickExamState clone() const { return *this; }

    // One line per system with content, in catalogue order:
    // "<System> — <Section>: <phrase>, <phrase>. <Section>: ...". Marks whose id names no
    // catalogue finding are kept and saved but never printed.
    QStringList noteLines() const;

    // {"marks": {id: {"v": "a"|"n", "q": {label: option}}}, "custom": {key: [text]}}; "q" only
    // when not empty, custom keys only with a non-empty list. Both top keys always.
    QJsonObject toJson() const;
    // Lenient: parts of the wrong shape are skipped, never an error.
    static QuickExamState fromJson(const QJsonObject &json);
};

} // namespace orvanta
