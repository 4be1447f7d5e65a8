#pragma once
// The working values of one prescription PDF build, resolved once from the call's content and
// options, the doctor's stored settings (or the unsaved layout of a live preview), the
// signature lines and the custom design in force. Everything the section, table, signature,
// layer and furniture builders read comes from here, the list markers included: a build never
// sees another build's settings.

#include "models/prescription/medicine_column_config.h"
#include "models/prescription/medicine_field_gap_settings.h"
#include "models/prescription/patient_info_separator_style.h"
#include "models/prescription/patient_print_header_config.h"
#include "models/prescription/print_layout_config.h"
#include "models/prescription/print_layout_enums.h"
#include "models/prescription/rx_header_settings.h"
#include "services/prescription/print_settings_source.h"
#include "services/prescription/signature_content_settings_service.h"

#include <QColor>
#include <QMap>
#include <QMarginsF>
#include <QPointF>
#include <QSizeF>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace orvanta {

struct PrescriptionPrintContent;

inline constexpr double kPointsPerCm = 28.346456692913385;

// Too little room left for the body on a page.
class PrintLayoutError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

struct SectionPlacement
{
    bool aboveAdvice = false;
    bool belowAdvice = false;
    bool inRxBlock = false;
};

// The list markers and medicine line fields of this build's layout.
struct PrintMarkers
{
    ClinicalBulletStyle bulletStyle = ClinicalBulletStyle::dash;
    ClinicalBulletSize bulletSize = ClinicalBulletSize::small;
    MedicineFieldGapSettings fieldGaps;
    bool showFieldLeaders = true;
};

struct SignatureSide
{
    bool renders = false;
    QPointF position; // points from the page's top-left corner
};

struct PrintBuildContext
{
    QString signatureName;
    QString signatureSubtitle;

    // The layout in force: the live one, else the stored one (lengths in centimetres).
    PrintLayoutValues layout;
    QSizeF pageSize; // points
    QMarginsF margins; // points; top and bottom 0.6 cm under a custom design
    qreal leftColumnWidth = 0; // points

    qreal leftFontSize = 9;
    qreal rightFontSize = 9;
    qreal headerFontSize = 12;
    qreal footerFontSize = 8;

    QMap<QString, bool> visibility;
    QStringList leftOrder;
    QStringList rightOrder;
    SectionPlacement plan;
    SectionPlacement treatmentPlan;
    SectionPlacement otNote;
    QString planHeader;
    QString treatmentPlanHeader;

    bool verticalLine = false;
    bool horizontalLine = false;
    bool outerBorder = false;
    bool sectionUnderlines = false;
    qreal lineThickness = 0.5;
    QColor lineColor;
    PatientInfoSeparatorStyle separator = PatientInfoSeparatorStyle::line;
    PatientPrintHeaderConfig patientHeader;

    qreal sectionSpacing = 4;
    qreal medicineRowSpacing = 4;
    qreal scheduleIndent = 16;
    qreal scheduleLineGap = 2;
    bool showExamSubheadings = true;
    QList<MedicineColumnConfig> medicineColumns; // visible ones, by order
    PrintMarkers markers;

    bool qrEnabled = true;
    double qrSizeCm = 2;
    QPointF qrPosition; // points

    SignaturePlacement signaturePlacement = SignaturePlacement::right;
    SignatureSectionStyle signatureStyle;
    SignatureSide leftSignature;
    SignatureSide rightSignature;
    qreal signatureReserve = 0; // points kept free at the page foot

    bool customDesign = false; // enabled, and a header with content is in force
    std::optional<RxHeaderSettings> header;
    RxFooterSettings footer;
    bool customFooter = false;
    bool footerQr = false;
    qreal reservedHeaderHeight = 0;
    qreal estimatedFooterHeight = 0;
    qreal reservedBottomHeight = 0;

    QStringList historyLines;
    QStringList comorbidityLines;
    QStringList planLines;
    QStringList treatmentPlanLines;

    bool isVisible(const QString &sectionKey) const { return visibility.value(sectionKey, true); }

    // Resolves a build. Throws PrintLayoutError when less than 24 points are left for the body.
    static PrintBuildContext resolve(const PrescriptionPrintContent &content, const StoredPrintSettings &stored,
                                     const SignatureLines &signature, bool customDesignEnabled,
                                     const std::optional<RxHeaderSettings> &header);
    // "Prescription PDF layout failed: only <h>pt body space left ..." for a body of `height`.
    static QString bodyFloorMessage(qreal height);
    static constexpr qreal kBodyFloor = 24;
    // 0.6 cm: the page margin above and below a custom design.
    static constexpr qreal kCustomDesignMargin = 17.00787401574803;
};

} // namespace orvanta
