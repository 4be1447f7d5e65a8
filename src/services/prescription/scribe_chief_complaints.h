#pragma once
// Merges a scribe's chief-complaint text into the clinical data: complaints split at commas and
// "and", resolved against the symptom protocols, durations read from "for 3 days", "- 2 to 3
// weeks" or a "Duration:" line, detail lines ("Onset: sudden") filed as notes of the complaint
// they describe. Entries are appended, never removed or reordered; a complaint already listed
// is not added again, and a second identical note line is not repeated.
//
// Pure over a ClinicalData; the catalogue may be null (then nothing resolves).

#include "data/clinical/clinical_reference_catalogue.h"
#include "models/prescription/clinical_data.h"
#include "services/prescription/scribe_text_rules.h"

#include <QSet>

namespace orvanta {

class ClinicalReferenceCatalogue;

class ScribeChiefComplaints
{
public:
    explicit ScribeChiefComplaints(const ClinicalReferenceCatalogue *catalogue) : _catalogue(catalogue) {}

    void insert(ClinicalData &data, const QString &text) const;

    // The complaint's index, adding it when new; -1 when the name is empty or was already
    // added by this insertion under another spelling.
    int ensure(ClinicalEntryList &entries, QSet<QString> &known, const QString &name,
               const std::optional<scribe_text::Duration> &duration) const;
    // Files detail lines under the complaint they name, else under "fever", else the first.
    void appendDetails(ClinicalEntryList &entries, const QList<scribe_text::DetailLine> &details) const;
    static int findIndex(const ClinicalEntryList &entries, const QString &target);
    // "• name - value unit (note)" per entry.
    static QString displayText(const ClinicalEntryList &entries);
    // Stores the entries and the display text, keeping what the doctor typed into the text.
    static void store(ClinicalData &data, const ClinicalEntryList &entries);

private:
    std::optional<SymptomProtocol> _resolve(const QString &name) const;
    void _insertItem(const QString &item, ClinicalEntryList &entries, QSet<QString> &known, QString &last,
                     QList<scribe_text::DetailLine> &details) const;

    const ClinicalReferenceCatalogue *_catalogue;
    // The protocols' English names prepared for matching, on first use.
    mutable QList<SymptomProtocol> _protocols;
    mutable std::optional<scribe_text::MatchIndex> _protocolIndex;
};

} // namespace orvanta
