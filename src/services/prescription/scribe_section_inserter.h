#pragma once
// Routes a scribe section's text to the clinical section it belongs to and merges it there in
// the items the section's picker writes: chief complaints (ScribeChiefComplaints), history,
// systemic enquiry, examination findings, diagnoses and investigations.
//
// Every insertion appends: known names are skipped, nothing the doctor wrote is removed. The
// display text is rebuilt from the items only while it is still what the items produce; text
// the doctor typed into it stays and the new lines go under it. Examination findings form one
// marked block of their own, replaced on the next insertion; the doctor's text and the tool
// blocks around it stay.
//
// Pure over a ClinicalData; the catalogues may be null (then nothing matches and every line
// is taken as written).

#include "models/prescription/clinical_data.h"
#include "services/agent/scribe_entity_router.h"
#include "services/prescription/scribe_chief_complaints.h"

#include <QDateTime>
#include <QHash>

#include <functional>

namespace orvanta {

class ClinicalReferenceCatalogue;
class InvestigationCatalogue;

class ScribeSectionInserter
{
public:
    struct Deps
    {
        const ClinicalReferenceCatalogue *catalogue = nullptr;
        const InvestigationCatalogue *investigations = nullptr;
        // Null, or not loaded: structured fields go the plain way.
        const ScribeEntityRouter *router = nullptr;
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };

    // The scribe's sections, in their declared order.
    static const QStringList &sections();

    explicit ScribeSectionInserter(Deps deps);

    // False for an unknown section or a blank text (nothing changed).
    bool insert(ClinicalData &data, const QString &section, const QString &text) const;
    // Structured fields, section by section in the declared order: history fields whose
    // category names a history section are filed there, examination findings the router
    // places are written as "system — sub-section: value"; the rest as their lines. False for
    // no fields.
    bool insertStructured(ClinicalData &data, const QList<ScribeField> &fields) const;

    void insertChiefComplaints(ClinicalData &data, const QString &text) const;
    void insertOtherHistory(ClinicalData &data, const QString &text) const;
    void insertHistoryDirect(ClinicalData &data, const QString &value, const QString &historyType) const;
    void insertNegativeHistory(ClinicalData &data, const QString &text) const;
    void insertExaminationFindings(ClinicalData &data, const QString &text) const;
    void insertDiagnoses(ClinicalData &data, const QString &text) const;
    void insertInvestigations(ClinicalData &data, const QString &text) const;

    // The history tab key of a history section ("drugHistory" -> "drug"); empty when none.
    static QString historyForField(const QString &historySection);

private:
    std::pair<QString, QString> _historySection(const QString &line) const;
    static void _storeHistory(ClinicalData &data, const ClinicalEntryList &entries);

    // The catalogues' names prepared for matching, on first use (the catalogues are built in).
    const scribe_text::MatchIndex &_index(const QString &key, const std::function<QStringList()> &names) const;

    Deps _deps;
    ScribeChiefComplaints _complaints;
    mutable QHash<QString, scribe_text::MatchIndex> _indexes;
};

} // namespace orvanta
