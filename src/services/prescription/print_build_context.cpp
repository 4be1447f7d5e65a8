#include "services/prescription/print_build_context.h"

#include "services/pdf/qr_code_matrix.h"
#include "services/prescription/prescription_print_content.h"
#include "services/prescription/prescription_qr.h"
#include "services/prescription/prescription_signature.h"
#include "services/prescription/rx_header_print.h"
#include "services/print/print_line_palette.h"
#include "services/text/plan_bangla_lines.h"

namespace orvanta {

namespace {

SectionPlacement placement(const QString &text)
{
    SectionPlacement p;
    p.belowAdvice = text == QLatin1String("rightBelowAdvice");
    p.aboveAdvice = text == QLatin1String("rightAboveAdvice");
    p.inRxBlock = p.belowAdvice || p.aboveAdvice;
    return p;
}

// Non-blank lines, trimmed, each without one leading bullet.
QStringList preparedLines(const std::optional<QString> &text)
{
    QStringList out;
    if (!text || text->trimmed().isEmpty())
        return out;
    for (const QString &raw : text->split(QLatin1Char('\n'))) {
        QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QChar(0x2022)) || line.startsWith(QLatin1Char('-')) || line.startsWith(QLatin1Char('*')))
            line = line.mid(1).trimmed();
        out.append(line);
    }
    return out;
}

QMap<QString, bool> visibilityOf(const PrescriptionPrintContent &c, const StoredPrintSettings &s)
{
    QMap<QString, bool> map;
    if (c.liveConfig) {
        const PrintLayoutValues &v = c.liveConfig->values();
        const std::pair<const char *, bool> flags[] = {
            {"chiefComplaint", v.showChiefComplaint},
            {"history", v.showHistory},
            {"examination", v.showExamination},
            {"diagnosis", v.showDiagnosis},
            {"investigation", v.showInvestigation},
            {"plan", v.showPlan},
            {"treatmentPlan", v.showTreatmentPlan},
            {"advice", v.showAdvice},
            {"followUp", v.showFollowUp},
            {"referral", v.showReferral},
            {"notes", v.showNotes},
            {"otNote", v.showOtNote},
        };
        for (const auto &[key, shown] : flags)
            map.insert(QLatin1String(key), shown);
    }
    // Stored and caller values win over the live flags.
    for (auto it = s.printVisibility.cbegin(); it != s.printVisibility.cend(); ++it)
        map.insert(it.key(), it.value());
    if (c.printVisibility)
        for (auto it = c.printVisibility->cbegin(); it != c.printVisibility->cend(); ++it)
            map.insert(it.key(), it.value());
    return map;
}

QStringList orderOf(const std::optional<PrintLayoutConfig> &live, bool left, const std::optional<QStringList> &option,
                    const PrintLayoutValues &stored)
{
    if (live) {
        const QStringList &order = left ? live->values().leftSectionOrder : live->values().rightSectionOrder;
        if (!order.isEmpty())
            return order;
    }
    if (option)
        return *option;
    return left ? stored.leftSectionOrder : stored.rightSectionOrder;
}

} // namespace

QString PrintBuildContext::bodyFloorMessage(qreal height)
{
    return QStringLiteral("Prescription PDF layout failed: only ") + QString::number(height, 'f', 1)
        + QStringLiteral("pt body space left after margins/header/footer (need ≥ ") + QStringLiteral("24.0")
        + QStringLiteral("pt). Reduce custom header lines, margins, or signature reserve, or turn off Custom Design.");
}

PrintBuildContext PrintBuildContext::resolve(const PrescriptionPrintContent &c, const StoredPrintSettings &s,
                                             const SignatureLines &signature, bool customDesignEnabled,
                                             const std::optional<RxHeaderSettings> &header)
{
    PrintBuildContext x;
    x.signatureName = signature.name;
    x.signatureSubtitle = signature.subtitle;
    x.layout = c.liveConfig ? c.liveConfig->values() : s.layout.values();
    const PrintLayoutValues &v = x.layout;

    x.visibility = visibilityOf(c, s);
    x.planLines = PlanBanglaLines::forPrint(c.plan, s.planShowBangla);
    x.treatmentPlanLines = PlanBanglaLines::forPrint(c.treatmentPlan, s.planShowBangla);
    const QString templateId = s.prescriptionTemplateId.value_or(QString());
    x.showExamSubheadings = s.showExamCategorySubheadings && templateId != QLatin1String("template2")
        && templateId != QLatin1String("template3");

    x.markers
        = {v.clinicalBulletStyle, v.clinicalBulletSize,
           MedicineFieldGapSettings(v.medicineGapAfterDosage, v.medicineGapAfterDuration, v.medicineGapAfterAdvice),
           v.showMedicineFieldLeader};
    x.leftOrder = orderOf(c.liveConfig, true, c.leftSectionOrder, s.layout.values());
    x.rightOrder = orderOf(c.liveConfig, false, c.rightSectionOrder, s.layout.values());
    x.signaturePlacement = s.signaturePlacement;
    x.plan = placement(v.planPlacement);
    x.planHeader = v.planHeaderText;
    x.treatmentPlan = placement(v.treatmentPlanPlacement);
    x.treatmentPlanHeader = v.treatmentPlanHeaderText;
    x.otNote = placement(v.otNotePlacement);
    x.otNote.inRxBlock = x.otNote.inRxBlock && !c.otNote.isEmpty();
    x.signatureStyle = s.signatureStyle;

    x.verticalLine = v.showVerticalLine;
    x.horizontalLine = v.showHorizontalLine;
    x.outerBorder = v.showOuterBorder;
    x.sectionUnderlines = v.showSectionUnderlines;
    x.lineThickness = v.lineThickness;
    x.lineColor = printLineColor(v.lineColorIndex);
    x.separator = v.patientInfoSeparator;
    x.patientHeader = s.patientHeader;
    x.headerFontSize = v.headerFontSize;
    x.footerFontSize = v.footerFontSize;
    x.leftFontSize = v.leftSectionFontSize;
    x.rightFontSize = v.rightSectionFontSize;
    x.sectionSpacing = v.sectionSpacing;
    x.medicineRowSpacing = v.medicineRowSpacing;
    x.scheduleIndent = v.scheduleIndent;
    x.scheduleLineGap = v.scheduleLineGap;

    x.header = header;
    x.customDesign = customDesignEnabled && header && header->hasContent();
    x.pageSize = QSizeF(v.pageWidth * kPointsPerCm, v.pageHeight * kPointsPerCm);
    x.leftColumnWidth = v.leftColumnWidth * kPointsPerCm;
    x.historyLines = preparedLines(c.history);
    x.comorbidityLines = preparedLines(c.comorbidities);

    const QList<MedicineColumnConfig> columns
        = !v.medicineColumns.isEmpty() ? v.medicineColumns : s.layout.values().medicineColumns;
    for (const MedicineColumnConfig &col : columns)
        if (col.isVisible())
            x.medicineColumns.append(col);
    std::stable_sort(x.medicineColumns.begin(), x.medicineColumns.end(),
                     [](const auto &a, const auto &b) { return a.order() < b.order(); });
    if (x.medicineColumns.isEmpty())
        x.medicineColumns = MedicineColumnConfig::defaultColumns();

    x.qrEnabled = v.qrEnabled;
    x.qrSizeCm = v.qrSize;
    x.qrPosition = QPointF(v.qrX, v.qrY) * kPointsPerCm;

    PrescriptionSignature::resolveSides(x);

    const qreal top = x.customDesign ? kCustomDesignMargin : v.marginTop * kPointsPerCm;
    const qreal bottom = x.customDesign ? kCustomDesignMargin : v.marginBottom * kPointsPerCm;
    x.margins = QMarginsF(v.marginLeft * kPointsPerCm, top, v.marginRight * kPointsPerCm, bottom);
    x.signatureReserve = x.leftSignature.renders || x.rightSignature.renders
        ? PrescriptionSignature::signatureFooterReservePt(x.leftSignature.renders, x.rightSignature.renders, bottom,
                                                          x.pageSize.height(), x.leftSignature.position.y(),
                                                          x.rightSignature.position.y())
        : 0;

    x.footer = header ? header->footer() : RxFooterSettings();
    x.customFooter = x.customDesign && x.footer.enabled();
    x.footerQr = x.customFooter && x.qrEnabled && x.footer.showQr()
        && QrCodeMatrix::encode(PrescriptionQr::payload(c.qrString, c.prescriptionUuid)).has_value();
    x.reservedHeaderHeight = x.customDesign ? RxHeaderPrint::estimateCustomHeaderHeightPt(*header) + 36 : 0;
    const bool barcode = x.footer.showBarcode() && !c.prescriptionUuid.value_or(QString()).trimmed().isEmpty();
    x.estimatedFooterHeight = x.customFooter
        ? RxHeaderPrint::estimateCustomFooterHeightPt(int(x.footer.bnLines().size()), int(x.footer.enLines().size()),
                                                      barcode, x.footerQr, x.footer.showPoweredBy(), x.footerFontSize)
        : 0;
    x.reservedBottomHeight = std::max(x.estimatedFooterHeight, x.signatureReserve);

    const qreal body = x.pageSize.height() - top - bottom - x.reservedHeaderHeight - x.reservedBottomHeight;
    if (body < kBodyFloor - 1e-9) // centimetre conversions must not refuse an exact floor
        throw PrintLayoutError(bodyFloorMessage(body).toStdString());
    return x;
}

} // namespace orvanta
