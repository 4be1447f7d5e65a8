#pragma once
// What the chief complaint section spells out of each complaint's symptom details: the
// duration summary, the doctor's and patient's words, onset, severity, frequency and protocol
// answers; the fingerprint that opens the "Details" box when details change; and the two
// printed forms of the section text.

#include "models/prescription/clinical_data.h"

#include <QString>
#include <QStringList>

namespace orvanta {

class ChiefComplaintDetails
{
public:
    // Absent: empty; a text as is; a list joined with ", "; anything else its text form.
    static QString contentString(const QVariant &value);
    // "hour" -> "Hr(s)", "day" -> "Day(s)", "week" -> "Wk(s)", "month" -> "Month(s)",
    // "year" -> "Year(s)", "indefinite" -> "Indefinite period", "insidious" -> "Insidious onset".
    static QString unitLabel(const QString &unit);
    static QString normaliseUnit(const QString &unit);
    // "3 Day(s) — after travel"; the special units stand alone before the context.
    static QString inlineSummary(const QString &customContext, const QString &number, const QString &unit);

    // The lines of the details box for one complaint; empty when it has nothing beyond its name.
    static QStringList lines(const ClinicalEntry &complaint);
    // One "name:key" per complaint with details, sorted, joined by "|"; empty without details.
    static QString fingerprint(const ClinicalEntryList &complaints);
    // Keeps the duration and custom context of the detail; empties the rest and the note.
    static void clearDetailsKeepSymptom(ClinicalEntry &complaint);

    // "• Fever — 3 Day(s)" per complaint (after an update, a reorder or a clear).
    static QString summaryText(const ClinicalEntryList &complaints);
    // "• Fever - 3 (evening)" per complaint (after the picker returns, and after a delete).
    static QString listText(const ClinicalEntryList &complaints);
};

} // namespace orvanta
