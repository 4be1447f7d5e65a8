#pragma once
// One immutable snapshot of the doctor's print layout preferences, read afresh by every
// load. The PDF builder renders from it; the print settings screen builds one from its
// unsaved controls (fill a Values, construct) to drive the live preview.
// Lengths marked cm are centimetres on the page; sizes, spacings and gaps are PDF points.

#include "models/prescription/medicine_column_config.h"
#include "models/prescription/print_layout_enums.h"
#include "models/prescription/patient_info_separator_style.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

// Every field, with the value used when its preference is absent.
struct PrintLayoutValues
{
    double pageWidth = 21;         // cm
    double pageHeight = 29.7;      // cm
    double leftColumnWidth = 7;    // cm
    double marginTop = 3;          // cm
    double marginBottom = 3;       // cm
    double marginLeft = 1.5;       // cm
    double marginRight = 0.8;      // cm
    double leftSectionFontSize = 9;
    double rightSectionFontSize = 9;
    double headerFontSize = 12;
    double footerFontSize = 8;
    PrintFontFamily englishFont = PrintFontFamily::notoSans;
    PrintFontFamily banglaFont = PrintFontFamily::notoSans;
    double sectionSpacing = 4;
    double medicineRowSpacing = 4;
    double lineHeight = 1.2;
    double scheduleIndent = 16;
    double scheduleLineGap = 2;
    double scheduleColumnGap = 8;
    bool showVerticalLine = false;
    bool showHorizontalLine = false;
    bool showOuterBorder = false;
    bool showSectionUnderlines = false;
    LineStyleType lineStyle = LineStyleType::solid;
    double lineThickness = 0.5;
    int lineColorIndex = 0; // unclamped: the palette draws unknown indexes black
    PatientInfoSeparatorStyle patientInfoSeparator = PatientInfoSeparatorStyle::line;
    bool showMedicineFieldLeader = true;
    double medicineGapAfterDosage = 30;
    double medicineGapAfterDuration = 20;
    double medicineGapAfterAdvice = 20;
    ClinicalBulletStyle clinicalBulletStyle = ClinicalBulletStyle::dash;
    ClinicalBulletSize clinicalBulletSize = ClinicalBulletSize::small;
    bool showChiefComplaint = true;
    bool showExamination = true;
    bool showDiagnosis = true;
    bool showInvestigation = true;
    bool showPlan = true;
    bool showOtNote = true;
    bool showTreatmentPlan = true;
    bool showHistory = true;
    bool showAdvice = true;
    bool showFollowUp = true;
    bool showReferral = true;
    bool showNotes = true;
    QString planPlacement = QStringLiteral("left");
    QString planHeaderText = QStringLiteral("Surgical Plan");
    QString treatmentPlanPlacement = QStringLiteral("left");
    QString treatmentPlanHeaderText = QStringLiteral("Treatment Plan");
    QString otNotePlacement = QStringLiteral("left");
    bool qrEnabled = true;
    double qrSize = 2;                              // cm
    QString qrPosition = QStringLiteral("bottom-right");
    double qrX = 18;                                // cm, "custom" position
    double qrY = 27;                                // cm
    bool qrOutsideMargins = false;
    QString signaturePosition = QStringLiteral("bottom-right");
    double signatureX = 11;                         // cm
    double signatureY = 22;                         // cm
    double signatureLeftX = 2;                      // cm, second signature
    double signatureLeftY = 22;                     // cm
    QList<MedicineColumnConfig> medicineColumns = MedicineColumnConfig::defaultColumns();
    QStringList leftSectionOrder;  // as the section order loaders give them
    QStringList rightSectionOrder;
};

class PrintLayoutConfig
{
public:
    using Values = PrintLayoutValues;


    explicit PrintLayoutConfig(Values values = {}) : _v(std::move(values)) {}

    const Values &values() const { return _v; }

    // The medicine column list of the stored JSON text: default columns when the text is
    // empty, unreadable or an empty list; sorted by order, ties in stored order.
    static QList<MedicineColumnConfig> decodeMedicineColumns(const QString &text);

    PrintLayoutConfig copyWith(std::optional<QStringList> leftSectionOrder = std::nullopt,
                               std::optional<QStringList> rightSectionOrder = std::nullopt) const;

private:
    Values _v;
};

} // namespace orvanta
