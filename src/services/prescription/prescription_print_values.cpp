#include "services/prescription/prescription_print_values.h"

#include "services/clinical/history_items.h"
#include "services/clinical/history_line_formatter.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/prescription/section_print_texts.h"

#include <QRegularExpression>

namespace orvanta::prescription_print_values {

namespace {

QString orNotAvailable(const QString &text) { return text.trimmed().isEmpty() ? QStringLiteral("N/A") : text; }

std::optional<QString> orNone(const QString &text)
{
    return text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(text);
}

ExaminationFindings examinationOf(const QString &text)
{
    ExaminationFindings findings;
    for (const auto &[heading, body] : section_print_texts::examination(text))
        findings.insert(heading, body);
    return findings;
}

// The history, comorbidity and operation-note sections: built from their items when they have
// any, else their display text, so free text typed without items still prints.
void setHistorySections(PrescriptionPrintContent &v, const ClinicalData &c, const PrintValueInputs &inputs)
{
    const HistoryLineFormatter withoutCatalogues;
    const HistoryTextBuilder &builder = inputs.history ? *inputs.history : withoutCatalogues;
    const bool grouping = inputs.historyGroupSubheadings;
    const bool standalone = inputs.comorbiditiesStandalone;
    const ClinicalEntryList items = c.historyData.value_or(ClinicalEntryList{});
    v.history = items.isEmpty() ? orNone(c.history) : section_print_texts::history(c, builder, grouping, standalone);
    v.comorbidities = section_print_texts::comorbidityItems(c).isEmpty()
        ? orNone(c.comorbidities)
        : section_print_texts::comorbidities(c, builder, grouping, standalone);
    v.otNote
        = HistoryItems::otNotesOf(items).isEmpty() ? planLines(c.otNotes) : section_print_texts::otNotes(c, builder);
}

} // namespace

QStringList planLines(const QString &text)
{
    static const QRegularExpression bullet(QStringLiteral("^[\\x{2022}\\-\\*]\\s*"));
    QStringList lines;
    for (const auto &line : text.split(QLatin1Char('\n'))) {
        const QString cleaned = line.trimmed().remove(bullet);
        if (!cleaned.isEmpty())
            lines.append(cleaned);
    }
    return lines;
}

std::optional<QStringList> noteLines(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QStringList lines;
    for (const auto &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines.append(line);
    return lines;
}

PrescriptionPrintContent forPrint(const PrescriptionWorkspaceState &state, const PrintValueInputs &inputs)
{
    const auto &p = state.patientInfo();
    const auto &c = state.clinicalData();
    PrescriptionPrintContent v;
    v.address = p.address();
    v.advice = state.adviceLines();
    v.age = orNotAvailable(p.age());
    v.chiefComplaints = section_print_texts::chiefComplaints(c);
    v.date = inputs.today.toString(QStringLiteral("dd/MM/yyyy"));
    v.diagnoses = section_print_texts::diagnoses(c);
    if (state.discountEnabled() && !state.discountAmount().value_or(QString()).isEmpty())
        v.discountAmount = state.discountAmount();
    v.doctorName = inputs.doctorName;
    v.doctorSubtitle = inputs.doctorSubtitle;
    v.doctorRegistration = inputs.doctorRegistration.value_or(QString());
    v.email = p.email();
    v.examination = examinationOf(c.examination);
    if (state.followUpDateString() && !state.followUpDateString()->isEmpty())
        v.followUpDate = *state.followUpDateString();
    else if (state.followUpDate())
        v.followUpDate = state.followUpDate()->toString(QStringLiteral("dd/MM/yyyy"));
    if (!state.followUpItems().isEmpty())
        v.followUpItems = state.followUpItems();
    v.gender = p.gender();
    v.investigations = section_print_texts::investigations(c);
    v.leftSectionOrder = inputs.leftSectionOrder;
    v.medicines = state.medicines();
    v.notes = noteLines(c.notes);
    v.occupation = p.occupation();
    v.patientId = orNotAvailable(p.patientId());
    // No stand-in for an empty name: printing only follows a save, which refuses one.
    v.patientName = p.name();
    v.patientPhone = p.phone().value_or(QString());
    v.plan = planLines(c.plan);
    v.prescriptionUuid = state.savedPrescriptionUuid();
    v.printMedicines = inputs.printVisibility.value(QStringLiteral("medicines"), true);
    v.printVisibility = inputs.printVisibility;
    v.qrString = state.qrString();
    v.referralText = state.referralText();
    v.referredBy = p.referredBy();
    v.reports = c.reportPrintLines();
    v.rightSectionOrder = inputs.rightSectionOrder;
    v.showGenericName = inputs.showGenericName;
    v.systemicEnquiry = section_print_texts::systemicEnquiry(c);
    v.treatmentPlan = planLines(c.treatmentPlan);
    setHistorySections(v, c, inputs);
    return v;
}

PrescriptionPrintContent forShare(const PrescriptionWorkspaceState &state, const PrintValueInputs &inputs)
{
    PrescriptionPrintContent v = forPrint(state, inputs);
    v.followUpItems.reset();
    v.qrString.reset();
    v.showGenericName = false;
    return v;
}

} // namespace orvanta::prescription_print_values
