#pragma once
// The history item list of a prescription: the doctor's history entries, the comorbidities
// (items whose "forField" is "general") and the operation notes (items whose "details" map
// carries an "ot_procedure"), which all live in ClinicalData::historyData.

#include "models/prescription/clinical_data.h"

#include <QString>

#include <functional>

namespace orvanta {

class HistoryItems
{
public:
    // The printed line of one item; several lines when it carries a note.
    using Renderer = std::function<QString(const ClinicalEntry &)>;
    // The name, then the note on a second line indented by two spaces.
    static QString defaultLine(const ClinicalEntry &item);

    static bool isOtNote(const ClinicalEntry &item);
    static bool isGeneral(const ClinicalEntry &item);
    static ClinicalEntryList otNotesOf(const ClinicalEntryList &items);
    static ClinicalEntryList withoutOtNotes(const ClinicalEntryList &items);
    // `fresh` followed by the operation notes of `current`.
    static ClinicalEntryList mergePreservingOtNotes(const ClinicalEntryList &fresh, const ClinicalEntryList &current);

    // The bullet text of the items without operation notes, with the item index of each
    // displayed line (a rendered item may span several lines).
    struct Preview
    {
        QString text;
        QList<int> itemOfLine; // per non-blank line of `text`: the index into the given items
    };
    static Preview preview(const ClinicalEntryList &items, const Renderer &render);

    // "• procedure — value" per operation note with a procedure.
    static QString otNotePreview(const ClinicalEntryList &items);
};

} // namespace orvanta
