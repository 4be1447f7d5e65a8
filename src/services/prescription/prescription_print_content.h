#pragma once
// Everything one prescription PDF is made from: the prescription's texts, medicines and
// patient data as the prescription workspace (and both previews) hand them over, and the
// options of the call. Texts may be empty; a list holds one printed line per entry.

#include "models/medicine/medicine.h"
#include "models/prescription/print_layout_config.h"
#include "models/prescription/rx_header_settings.h"
#include "services/prescription/examination_print_formatter.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

struct PrescriptionPrintContent
{
    // --- the prescription -------------------------------------------------------------
    std::optional<QString> address;
    QStringList advice;
    QString age;
    QStringList chiefComplaints;
    // Printed as given ("dd/MM/yyyy" from the workspace, year-month-day from detail screens).
    QString date;
    QStringList diagnoses;
    std::optional<QString> doctorName;
    ExaminationFindings examination;
    // As the follow-up picker stores it.
    QString followUpDate;
    QStringList investigations;
    QList<Medicine> medicines;
    std::optional<QStringList> notes;
    QString patientId;
    QString patientName;
    QString patientPhone;
    // Section key -> prints, over the stored print visibility.
    std::optional<QMap<QString, bool>> printVisibility;
    // Several lines.
    std::optional<QString> referralText;
    // The signature subtitle when doctorSubtitle is absent.
    QString doctorRegistration;

    // --- options ----------------------------------------------------------------------
    std::optional<QString> gender;
    std::optional<QString> email;
    std::optional<QString> occupation;
    std::optional<QString> referredBy;
    std::optional<QString> doctorSubtitle;
    std::optional<QStringList> systemicEnquiry;
    std::optional<QString> history; // split into lines
    std::optional<QString> comorbidities; // split into lines
    QStringList otNote;
    QStringList plan;
    QStringList treatmentPlan;
    QStringList reports;
    std::optional<QStringList> followUpItems;
    std::optional<QString> discountAmount;
    bool printMedicines = true;
    // Generic names in place of brand names.
    bool showGenericName = false;
    // The saved prescription's identity (QR code, footer barcode) and its stored QR text.
    std::optional<QString> prescriptionUuid;
    std::optional<QString> qrString;
    std::optional<QStringList> leftSectionOrder;
    std::optional<QStringList> rightSectionOrder;
    // The print settings screen's unsaved layout and header, and its custom-design switch.
    std::optional<PrintLayoutConfig> liveConfig;
    std::optional<RxHeaderSettings> liveHeader;
    std::optional<bool> customDesignEnabled;
};

} // namespace orvanta
