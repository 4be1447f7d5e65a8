#pragma once
// The values the print preview and the share dialog's PDF are made from, computed from the
// workspace at the moment of printing or sharing: the patient block, the section print texts,
// medicines (instruction lines included), advice, follow-up, discount, the saved record's
// identity and QR text, and the doctor's name, registration and signature subtitle.
//
// Share differs from print: no follow-up items, no QR text and no generic-name choice, so the
// PDF builder's defaults apply to them. Pure; reads only.

#include "services/prescription/prescription_print_content.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class HistoryTextBuilder;
class PrescriptionWorkspaceState;

struct PrintValueInputs
{
    // None without a signed-in doctor.
    std::optional<QString> doctorName;
    std::optional<QString> doctorRegistration;
    std::optional<QString> doctorSubtitle;
    // Section key -> prints; "medicines" absent prints the medicines.
    QMap<QString, bool> printVisibility;
    bool showGenericName = false;
    QStringList leftSectionOrder;
    QStringList rightSectionOrder;
    QDate today;
    // Builds the history, comorbidity and operation-note texts from their items; null: the
    // wording without the clinical catalogues. Sections without items print their text.
    const HistoryTextBuilder *history = nullptr;
    // The doctor's settings: category titles in the history; comorbidities as a section of
    // their own (else they print inside the history).
    bool historyGroupSubheadings = true;
    bool comorbiditiesStandalone = false;
};

namespace prescription_print_values {

PrescriptionPrintContent forPrint(const PrescriptionWorkspaceState &state, const PrintValueInputs &inputs);
PrescriptionPrintContent forShare(const PrescriptionWorkspaceState &state, const PrintValueInputs &inputs);

// The text's lines, blank ones dropped, each trimmed and without a leading "•", "-" or "*".
QStringList planLines(const QString &text);
// The non-blank lines unchanged; none for an empty text.
std::optional<QStringList> noteLines(const QString &text);

} // namespace prescription_print_values
} // namespace orvanta
