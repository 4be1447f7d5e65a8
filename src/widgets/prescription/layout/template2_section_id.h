#pragma once
// The eighteen sections of the two-column layouts: their style keys (the enumerator names),
// the workspace keys their editors open with, their titles, and the plain lines each section
// shows, derived from the prescription.

#include "models/prescription/clinical_data.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class PrescriptionWorkspaceState;

enum class Template2SectionId {
    chiefComplaint,
    systemicEnquiry,
    comorbidities,
    history,
    examination,
    diagnosis,
    investigation,
    reports,
    plan,
    otNote,
    treatmentPlan,
    riskFactor,
    followUp,
    referral,
    notes,
    medicines,
    advice,
    signature
};

namespace template2 {

const QList<Template2SectionId> &allSections();
QString styleKey(Template2SectionId id);
QString title(Template2SectionId id);
// None for notes and signature.
std::optional<QString> workspaceKey(Template2SectionId id);
std::optional<Template2SectionId> fromStyleKey(const QString &key);
// "chiefComplaintItem:<n>" is the chief complaint; then the workspace keys; then style keys.
std::optional<Template2SectionId> fromWorkspaceKey(const QString &key);
// Whether the editor of `key` opens as the compact popup beside its section (else it fills
// the card). Advice is compact too.
bool opensCompact(const QString &key);

// Trimmed pieces between runs of newlines and semicolons, blanks dropped.
QStringList splitLines(const QString &text);
// The examination's findings: headings and invisible marks dropped, one leading bullet
// removed, repeated findings (case-insensitively) shown once.
QStringList examinationLines(const QString &text);
// A marker baked into stored text, which the block draws itself.
QString withoutLeadingMarker(const QString &line);

// The plain lines of one section of the prescription (empty for the signature).
QStringList sectionLines(Template2SectionId id, const PrescriptionWorkspaceState &state,
                         bool comorbiditiesStandalone);

// The structured list a section's lines mirror, when it has one.
std::optional<ClinicalEntryList> structuredList(Template2SectionId id, const ClinicalData &data);

} // namespace template2
} // namespace orvanta
