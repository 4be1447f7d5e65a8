#include "services/print/print_layout_prefs.h"

#include "services/config/doctor_scoped_prefs.h"
#include "services/print/clinical_bullet_prefs.h"
#include "services/print/medicine_field_gap_prefs.h"
#include "services/print/prescription_layout_settings_service.h"

namespace orvanta {

namespace {

double dbl(const DoctorScopedPrefs &p, const char *key, double fallback)
{
    return p.getDouble(QLatin1String(key)).value_or(fallback);
}

int integer(const DoctorScopedPrefs &p, const char *key, int fallback)
{
    return p.getInt(QLatin1String(key)).value_or(fallback);
}

bool flag(const DoctorScopedPrefs &p, const char *key, bool fallback)
{
    return p.getBool(QLatin1String(key)).value_or(fallback);
}

QString text(const DoctorScopedPrefs &p, const char *key, const QString &fallback)
{
    return p.getString(QLatin1String(key)).value_or(fallback);
}

} // namespace

QCoro::Task<PrintLayoutConfig> PrintLayoutPrefs::load(DoctorScopedPrefs prefs)
{
    const DoctorScopedPrefs &p = prefs;
    const PrintLayoutValues d;
    PrintLayoutValues v;

    v.pageWidth = dbl(p, "print_page_width", d.pageWidth);
    v.pageHeight = dbl(p, "print_page_height", d.pageHeight);
    v.leftColumnWidth = dbl(p, "print_left_column_width", d.leftColumnWidth);
    v.marginTop = dbl(p, "print_margin_top", d.marginTop);
    v.marginBottom = dbl(p, "print_margin_bottom", d.marginBottom);
    v.marginLeft = dbl(p, "print_margin_left", d.marginLeft);
    v.marginRight = dbl(p, "print_margin_right", d.marginRight);
    v.leftSectionFontSize = dbl(p, "print_left_section_font_size", d.leftSectionFontSize);
    v.rightSectionFontSize = dbl(p, "print_right_section_font_size", d.rightSectionFontSize);
    v.headerFontSize = dbl(p, "print_header_font_size", d.headerFontSize);
    v.footerFontSize = dbl(p, "print_footer_font_size", d.footerFontSize);
    const int englishFontIndex = integer(p, "print_english_font_index", 0);
    const int banglaFontIndex = integer(p, "print_bangla_font_index", 0);
    v.sectionSpacing = dbl(p, "print_section_spacing", d.sectionSpacing);
    v.medicineRowSpacing = dbl(p, "print_medicine_row_spacing", d.medicineRowSpacing);
    v.lineHeight = dbl(p, "print_line_height", d.lineHeight);
    v.scheduleIndent = dbl(p, "print_schedule_indent", d.scheduleIndent);
    v.scheduleLineGap = dbl(p, "print_schedule_line_gap", d.scheduleLineGap);
    v.scheduleColumnGap = dbl(p, "print_schedule_column_gap", d.scheduleColumnGap);
    v.showVerticalLine = flag(p, "print_show_vertical_line", d.showVerticalLine);
    v.showHorizontalLine = flag(p, "print_show_horizontal_line", d.showHorizontalLine);
    v.showOuterBorder = flag(p, "print_show_outer_border", d.showOuterBorder);
    v.showSectionUnderlines = flag(p, "print_show_section_underlines", d.showSectionUnderlines);
    const int lineStyleIndex = integer(p, "print_line_style", 0);
    v.lineThickness = dbl(p, "print_line_thickness", d.lineThickness);
    v.lineColorIndex = integer(p, "print_line_color_index", d.lineColorIndex);
    const int separatorIndex = integer(p, "print_patient_info_separator", 0);
    v.showMedicineFieldLeader = flag(p, "print_show_medicine_field_leader", d.showMedicineFieldLeader);

    v.qrEnabled = flag(p, "qr_enabled", d.qrEnabled);
    v.qrSize = dbl(p, "qr_size", d.qrSize);
    v.qrPosition = text(p, "qr_position", d.qrPosition);
    v.qrX = dbl(p, "qr_x", d.qrX);
    v.qrY = dbl(p, "qr_y", d.qrY);
    v.qrOutsideMargins = flag(p, "qr_outside_margins", d.qrOutsideMargins);
    v.signaturePosition = text(p, "signature_print_position", d.signaturePosition);
    v.signatureX = dbl(p, "signature_print_x", d.signatureX);
    v.signatureY = dbl(p, "signature_print_y", d.signatureY);
    v.signatureLeftX = dbl(p, "signature_print_left_x", d.signatureLeftX);
    v.signatureLeftY = dbl(p, "signature_print_left_y", d.signatureLeftY);

    const MedicineFieldGapSettings gaps = MedicineFieldGapPrefs::loadPrint(p);
    v.medicineGapAfterDosage = gaps.afterDosage();
    v.medicineGapAfterDuration = gaps.afterDuration();
    v.medicineGapAfterAdvice = gaps.afterAdvice();
    const auto bulletStyleIndex = ClinicalBulletPrefs::readStyleIndex(p);
    const auto bulletSizeIndex = ClinicalBulletPrefs::readSizeIndex(p);

    const QMap<QString, bool> visible = co_await PrescriptionLayoutSettingsService::loadPrintVisibility(p);
    const auto shows = [&visible](const char *key) { return visible.value(QLatin1String(key), true); };
    v.showChiefComplaint = shows("chiefComplaint");
    v.showExamination = shows("examination");
    v.showDiagnosis = shows("diagnosis");
    v.showInvestigation = shows("investigation");
    v.showPlan = shows("plan");
    v.showOtNote = shows("otNote");
    v.showTreatmentPlan = shows("treatmentPlan");
    v.showHistory = shows("history");
    v.showAdvice = shows("advice");
    v.showFollowUp = shows("followUp");
    v.showReferral = shows("referral");
    v.showNotes = shows("notes");

    v.medicineColumns = PrintLayoutConfig::decodeMedicineColumns(text(p, "medicine_column_settings", QString()));

    v.leftSectionOrder = co_await PrescriptionLayoutSettingsService::loadLeftSectionOrder(p);
    v.rightSectionOrder = co_await PrescriptionLayoutSettingsService::loadRightSectionOrder(p);
    v.planPlacement = co_await PrescriptionLayoutSettingsService::loadPlanPlacement(p);
    v.planHeaderText = co_await PrescriptionLayoutSettingsService::loadPlanHeaderText(p);
    v.treatmentPlanPlacement = co_await PrescriptionLayoutSettingsService::loadTreatmentPlanPlacement(p);
    v.treatmentPlanHeaderText = co_await PrescriptionLayoutSettingsService::loadTreatmentPlanHeaderText(p);
    v.otNotePlacement = co_await PrescriptionLayoutSettingsService::loadOtNotePlacement(p);

    v.englishFont = printFontFamilyFromIndex(englishFontIndex);
    v.banglaFont = printFontFamilyFromIndex(banglaFontIndex);
    v.lineStyle = lineStyleTypeFromIndex(lineStyleIndex);
    v.patientInfoSeparator = patientInfoSeparatorStyleFromIndex(separatorIndex);
    v.clinicalBulletStyle = clinicalBulletStyleFromIndex(bulletStyleIndex.value_or(static_cast<int>(ClinicalBulletStyle::dash)));
    v.clinicalBulletSize = clinicalBulletSizeFromIndex(bulletSizeIndex.value_or(static_cast<int>(ClinicalBulletSize::small)));

    co_return PrintLayoutConfig(std::move(v));
}

} // namespace orvanta
