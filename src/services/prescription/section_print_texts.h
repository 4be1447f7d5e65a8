#pragma once
// The print texts of the clinical sections as the print, preview and share paths hand them to
// the print service: each formatter prefers the section's structured items and falls back to
// its display text, so a prescription filled by free text, by an older version or by AI
// insertion still prints. Formatters only read; texts pass through unchanged, Bangla included.

#include "models/prescription/clinical_data.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvanta {
class HistoryTextBuilder;
}

namespace orvanta::section_print_texts {

// The display text's lines: blank ones dropped, each trimmed and stripped of one leading "•",
// "-" or "*" with the spaces after it.
QStringList plainLines(const QString &text);

// The lines of a symptom protocol's answers for a complaint (the clinical catalogues' wording);
// may be empty, then protocol answers do not print.
using ProtocolLines = std::function<QStringList(const QString &complaint, const QVariantMap &answers)>;

// A header line per complaint ("name — summary"), then its detail lines and note lines, each
// "  • ...". A complaint without a name prints nothing.
QStringList chiefComplaints(const ClinicalData &c, const ProtocolLines &protocol = {});
// "name (note)" per item.
QStringList systemicEnquiry(const ClinicalData &c);
// "name (code) - time unit · note": the code only when "printWithCode" is the text "true".
QStringList diagnoses(const ClinicalData &c);
// "name - note · value"; a value that is a structured payload ("{" or "[") does not print.
QStringList investigations(const ClinicalData &c);
// Heading -> text, in order of first appearance; lines without a heading go to
// "Custom Examination".
QList<QPair<QString, QString>> examination(const QString &text);
// "• name — value" per operation note with a procedure, excluded-from-print ones included.
QString otNoteSectionPreview(const ClinicalData &c);

// The history as printed: the history items for print, grouped when `grouping`; the general
// (past medical) items are left to the comorbidity section when that stands alone. None when
// empty.
std::optional<QString> history(const ClinicalData &c, const HistoryTextBuilder &builder, bool grouping,
                               bool comorbiditiesStandalone);
// The comorbidity items: the comorbidity data (each marked "general"), else the general items
// of the history.
ClinicalEntryList comorbidityItems(const ClinicalData &c);
// The comorbidities as printed, only when they are a section of their own; none otherwise or
// when empty.
std::optional<QString> comorbidities(const ClinicalData &c, const HistoryTextBuilder &builder, bool grouping,
                                     bool comorbiditiesStandalone);
// One printed line per operation note with a procedure that is not excluded from print.
QStringList otNotes(const ClinicalData &c, const HistoryTextBuilder &builder);

} // namespace orvanta::section_print_texts
