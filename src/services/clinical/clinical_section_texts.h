#pragma once
// The printable texts of the clinical sections and their structured entries: bullet texts,
// the lines shown for them, plan entries with continuation lines, diagnosis and investigation
// lines, and the remembered-notes list. Pure functions.
//
// Removal and reordering work on line positions, never on a text match, so removing "Asthma"
// leaves "Bronchial Asthma" alone.

#include "models/prescription/clinical_data.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class ClinicalSectionTexts
{
public:
    // Lines joined with "\n• ", with "• " in front when not empty.
    static QString bulletText(const QStringList &lines);
    // The lines of a section text whose trimmed form is not empty, raw.
    static QStringList displayLines(const QString &text);
    // A line trimmed, without a leading "•" and the blanks after it.
    static QString rowText(const QString &line);
    // The displayed lines without the one at `index`, joined with "\n"; unchanged lines when
    // the index is out of range.
    static QString withoutLine(const QString &text, int index);
    // Drag-and-drop target rule: moving down past itself lands one place earlier.
    static int dropIndex(int from, int to);
    template<typename T> static void move(QList<T> &list, int from, int to)
    {
        if (from < 0 || from >= list.size())
            return;
        const T item = list.takeAt(from);
        list.insert(qBound(0, to, int(list.size())), item);
    }

    // "name (note)", or "name" when the trimmed note is empty.
    static QString nameWithNote(const QString &name, const QString &note);

    // Plan entries: a "•" line starts an entry, other non-blank lines continue it (the Bangla
    // line kept under its English one); a first line without a bullet is an entry of its own.
    static QStringList planEntries(const QString &text);

    // Diagnosis: the preview line ("? name (code) (5 days) (note)") and the stored line
    // ("• ? name - 5 Days (note)").
    static QString diagnosisPreviewLine(const DiagnosisEntry &entry);
    static QString diagnosisPreview(const ClinicalData &data);
    static QString diagnosisStoredLine(const DiagnosisEntry &entry);

    // Investigation: entries rebuilt from a legacy text (the last bracketed group is the note);
    // none when the text has no line.
    static std::optional<ClinicalEntryList> investigationEntriesFromText(const QString &text);
    // The one form the investigation text is written in, whoever writes it: "name - value
    // (note)" per entry, so a note edit never drops a recorded result value.
    static QString investigationLine(const ClinicalEntry &entry);
    static QString investigationText(const ClinicalEntryList &entries);

    // Remembered notes: the trimmed note first, its case-insensitive equals removed, at most 8.
    static QStringList rememberNote(QStringList memory, const QString &note);
};

} // namespace orvanta
