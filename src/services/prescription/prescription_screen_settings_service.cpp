#include "services/prescription/prescription_screen_settings_service.h"

#include "services/config/preferences.h"
#include "services/prescription/prescription_screen_buses.h"

#include <algorithm>

namespace orvanta {

namespace {

struct FlagKey
{
    const char *key;
    bool fallback;
};

FlagKey flagKey(ScreenFlag which)
{
    switch (which) {
    case ScreenFlag::showAppointmentPreview:
        return {"prescription_show_appointment_preview", true};
    case ScreenFlag::medicinePanelRepositionEnabled:
        return {"prescription_medicine_panel_reposition_enabled", true};
    case ScreenFlag::showDoctorHeader:
        return {"prescription_show_doctor_header", true};
    case ScreenFlag::useInnerPopup:
        return {"prescription_use_inner_popup", true};
    case ScreenFlag::showDividers:
        return {"prescription_show_dividers", true};
    case ScreenFlag::autoAlertPopupsEnabled:
        return {"prescription_auto_alert_popups_enabled", true};
    case ScreenFlag::showMedicineAlertChips:
        return {"prescription_show_medicine_alert_chips", true};
    case ScreenFlag::showExamCategorySubheadings:
        return {"prescription_exam_category_subheadings", true};
    case ScreenFlag::showHistoryCategorySubheadings:
        return {"history_group_subheadings", true};
    case ScreenFlag::resizableMedicinePopup:
        return {"prescription_resizable_medicine_popup", false};
    }
    Q_UNREACHABLE();
}

const char *const kApptFilter = "prescription_appt_preview_filter";
const char *const kMedicinePanel = "prescription_medicine_panel_default_placement";
const char *const kPatientBar = "prescription_patient_bar_placement";
const char *const kDoctorContent = "prescription_doctor_info_content";
const char *const kDoctorPlacement = "prescription_doctor_info_placement";
const char *const kExpandedAll = "prescription_expanded_popup_workspace";
const char *const kHeaderFont = "prescription_patient_header_font_size";
const char *const kTemplate2 = "prescription_template2_clinical_column_percent";
const char *const kTemplate3 = "prescription_template3_clinical_column_percent";
const char *const kPopupBorders = "prescription_show_popup_borders";
const char *const kDividerThickness = "prescription_divider_thickness";
const char *const kDividerColor = "prescription_divider_color";
const char *const kDuplicateSuppressed = "duplicate_autopopup_suppressed";
const char *const kExamTab = "prescription_exam_popup_default_tab";

QString innerKey(const QString &section) { return QStringLiteral("prescription_inner_popup_section_") + section; }
QString expandedKey(const QString &section) { return QStringLiteral("prescription_expanded_popup_section_") + section; }

double clampFont(double size) { return std::clamp(size, 10.0, 22.0); }
int clampPercent(int percent) { return std::clamp(percent, 20, 70); }

} // namespace

QString toWire(ExamPopupDefaultTab tab)
{
    switch (tab) {
    case ExamPopupDefaultTab::observation:
        return QStringLiteral("observation");
    case ExamPopupDefaultTab::observationGroups:
        return QStringLiteral("observation_groups");
    case ExamPopupDefaultTab::generalExamination:
        return QStringLiteral("general_examination");
    }
    Q_UNREACHABLE();
}

QString displayLabel(ExamPopupDefaultTab tab)
{
    switch (tab) {
    case ExamPopupDefaultTab::observation:
        return QStringLiteral("Observation");
    case ExamPopupDefaultTab::observationGroups:
        return QStringLiteral("Observation groups");
    case ExamPopupDefaultTab::generalExamination:
        return QStringLiteral("General examination");
    }
    Q_UNREACHABLE();
}

ExamPopupDefaultTab examPopupDefaultTabFromWire(const std::optional<QString> &wire)
{
    for (const auto tab : {ExamPopupDefaultTab::observationGroups, ExamPopupDefaultTab::generalExamination}) {
        if (wire && *wire == toWire(tab))
            return tab;
    }
    return ExamPopupDefaultTab::observation;
}

PrescriptionScreenSettingsService::PrescriptionScreenSettingsService(Deps deps) : _deps(std::move(deps)) {}

const QStringList &PrescriptionScreenSettingsService::popupSections()
{
    static const QStringList keys{QStringLiteral("chiefComplaint"), QStringLiteral("systemicEnquiry"),
                                  QStringLiteral("comorbidities"),  QStringLiteral("history"),
                                  QStringLiteral("examination"),    QStringLiteral("diagnosis"),
                                  QStringLiteral("investigation"),  QStringLiteral("plan"),
                                  QStringLiteral("otNote"),         QStringLiteral("treatmentPlan"),
                                  QStringLiteral("followUp"),       QStringLiteral("medicines"),
                                  QStringLiteral("advice")};
    return keys;
}

QString PrescriptionScreenSettingsService::key(const QString &bare) const
{
    return _deps.scopedKey ? _deps.scopedKey(bare) : bare;
}

QString PrescriptionScreenSettingsService::doctor() const { return key(QString()); }

int PrescriptionScreenSettingsService::enumIndex(const char *bareKey, int count, int fallback) const
{
    const auto stored = _deps.prefs.getInt(key(QLatin1String(bareKey)));
    return stored && *stored >= 0 && *stored < count ? *stored : fallback;
}

bool PrescriptionScreenSettingsService::boolOr(const QString &bareKey, bool fallback) const
{
    return _deps.prefs.getBool(key(bareKey)).value_or(fallback);
}

bool PrescriptionScreenSettingsService::flag(ScreenFlag which) const
{
    const FlagKey k = flagKey(which);
    return boolOr(QLatin1String(k.key), k.fallback);
}

bool PrescriptionScreenSettingsService::setFlag(ScreenFlag which, bool on)
{
    return _deps.prefs.setBool(key(QLatin1String(flagKey(which).key)), on);
}

ApptPreviewFilter PrescriptionScreenSettingsService::apptPreviewFilter() const
{
    return ApptPreviewFilter(enumIndex(kApptFilter, 3, 0));
}
bool PrescriptionScreenSettingsService::setApptPreviewFilter(ApptPreviewFilter value)
{
    return _deps.prefs.setInt(key(QLatin1String(kApptFilter)), int(value));
}
MedicinePanelPlacement PrescriptionScreenSettingsService::medicinePanelDefaultPlacement() const
{
    return MedicinePanelPlacement(enumIndex(kMedicinePanel, 2, 0));
}
bool PrescriptionScreenSettingsService::setMedicinePanelDefaultPlacement(MedicinePanelPlacement value)
{
    return _deps.prefs.setInt(key(QLatin1String(kMedicinePanel)), int(value));
}
PatientBarPlacement PrescriptionScreenSettingsService::patientBarPlacement() const
{
    return PatientBarPlacement(enumIndex(kPatientBar, 2, int(PatientBarPlacement::upperSection)));
}
bool PrescriptionScreenSettingsService::setPatientBarPlacement(PatientBarPlacement value)
{
    return _deps.prefs.setInt(key(QLatin1String(kPatientBar)), int(value));
}
DoctorInfoContent PrescriptionScreenSettingsService::doctorInfoContent() const
{
    return DoctorInfoContent(enumIndex(kDoctorContent, 2, 0));
}
bool PrescriptionScreenSettingsService::setDoctorInfoContent(DoctorInfoContent value)
{
    return _deps.prefs.setInt(key(QLatin1String(kDoctorContent)), int(value));
}
DoctorInfoPlacement PrescriptionScreenSettingsService::doctorInfoPlacement() const
{
    return DoctorInfoPlacement(enumIndex(kDoctorPlacement, 2, 0));
}
bool PrescriptionScreenSettingsService::setDoctorInfoPlacement(DoctorInfoPlacement value)
{
    return _deps.prefs.setInt(key(QLatin1String(kDoctorPlacement)), int(value));
}

bool PrescriptionScreenSettingsService::innerPopupForSection(const QString &section) const
{
    if (const auto own = _deps.prefs.getBool(key(innerKey(section))))
        return *own;
    if (section == QLatin1String("medicines"))
        return boolOr(QStringLiteral("prescription_inner_popup_medicine"), false);
    if (section == QLatin1String("advice"))
        return boolOr(QStringLiteral("prescription_inner_popup_advice"), true);
    return flag(ScreenFlag::useInnerPopup);
}

bool PrescriptionScreenSettingsService::setInnerPopupForSection(const QString &section, bool on)
{
    QList<QPair<QString, QVariant>> group{{key(innerKey(section)), on}};
    if (section == QLatin1String("medicines"))
        group.append({key(QStringLiteral("prescription_inner_popup_medicine")), on});
    else if (section == QLatin1String("advice"))
        group.append({key(QStringLiteral("prescription_inner_popup_advice")), on});
    return _deps.prefs.setValues(group);
}

QMap<QString, bool> PrescriptionScreenSettingsService::loadInnerPopupBySection() const
{
    QMap<QString, bool> out;
    for (const QString &section : popupSections())
        out.insert(section, innerPopupForSection(section));
    return out;
}

bool PrescriptionScreenSettingsService::expandedPopupWorkspace() const
{
    return boolOr(QLatin1String(kExpandedAll), false);
}

bool PrescriptionScreenSettingsService::setExpandedPopupWorkspace(bool on)
{
    QList<QPair<QString, QVariant>> group{{key(QLatin1String(kExpandedAll)), on}};
    for (const QString &section : popupSections())
        group.append({key(expandedKey(section)), on});
    return _deps.prefs.setValues(group);
}

bool PrescriptionScreenSettingsService::expandedPopupForSection(const QString &section) const
{
    return boolOr(expandedKey(section), expandedPopupWorkspace());
}

bool PrescriptionScreenSettingsService::setExpandedPopupForSection(const QString &section, bool on)
{
    return _deps.prefs.setBool(key(expandedKey(section)), on);
}

QMap<QString, bool> PrescriptionScreenSettingsService::loadExpandedPopupBySection() const
{
    QMap<QString, bool> out;
    for (const QString &section : popupSections())
        out.insert(section, expandedPopupForSection(section));
    return out;
}

double PrescriptionScreenSettingsService::patientHeaderFontSize()
{
    const double size = clampFont(_deps.prefs.getDouble(key(QLatin1String(kHeaderFont))).value_or(13.0));
    _patientHeaderFontSize = {doctor(), size};
    return size;
}

bool PrescriptionScreenSettingsService::setPatientHeaderFontSize(double size)
{
    const double clamped = clampFont(size);
    _patientHeaderFontSize = {doctor(), clamped};
    const bool ok = _deps.prefs.setDouble(key(QLatin1String(kHeaderFont)), clamped);
    _deps.patientHeaderFont.notify();
    return ok;
}

void PrescriptionScreenSettingsService::previewPatientHeaderFontSize(double size)
{
    _patientHeaderFontSize = {doctor(), clampFont(size)};
    _deps.patientHeaderFont.notify();
}

int PrescriptionScreenSettingsService::template2ClinicalColumnPercent()
{
    const int percent = clampPercent(_deps.prefs.getInt(key(QLatin1String(kTemplate2))).value_or(40));
    _template2Percent = {doctor(), percent};
    return percent;
}

bool PrescriptionScreenSettingsService::setTemplate2ClinicalColumnPercent(int percent)
{
    const int clamped = clampPercent(percent);
    _template2Percent = {doctor(), clamped};
    const bool ok = _deps.prefs.setInt(key(QLatin1String(kTemplate2)), clamped);
    _deps.template2ColumnRatio.notify();
    return ok;
}

int PrescriptionScreenSettingsService::template3ClinicalColumnPercent()
{
    const int percent = clampPercent(_deps.prefs.getInt(key(QLatin1String(kTemplate3))).value_or(45));
    _template3Percent = {doctor(), percent};
    return percent;
}

bool PrescriptionScreenSettingsService::showPopupBorders()
{
    const bool on = boolOr(QLatin1String(kPopupBorders), true);
    _popupBorders = {doctor(), on};
    return on;
}

bool PrescriptionScreenSettingsService::setShowPopupBorders(bool on)
{
    _popupBorders = {doctor(), on};
    return _deps.prefs.setBool(key(QLatin1String(kPopupBorders)), on);
}

double PrescriptionScreenSettingsService::dividerThickness() const
{
    return _deps.prefs.getDouble(key(QLatin1String(kDividerThickness))).value_or(1.0);
}
bool PrescriptionScreenSettingsService::setDividerThickness(double thickness)
{
    return _deps.prefs.setDouble(key(QLatin1String(kDividerThickness)), thickness);
}

QRgb PrescriptionScreenSettingsService::dividerColor() const
{
    // Stored as a signed 32-bit number holding the ARGB value's bits.
    const auto stored = _deps.prefs.getInt(key(QLatin1String(kDividerColor)));
    return stored ? static_cast<QRgb>(static_cast<quint32>(*stored)) : QRgb(0xFF94A3B8);
}
bool PrescriptionScreenSettingsService::setDividerColor(QRgb color)
{
    return _deps.prefs.setInt(key(QLatin1String(kDividerColor)), static_cast<int>(color));
}

bool PrescriptionScreenSettingsService::showDuplicateAutoPopup() const
{
    return !boolOr(QLatin1String(kDuplicateSuppressed), false);
}
bool PrescriptionScreenSettingsService::setShowDuplicateAutoPopup(bool show)
{
    return _deps.prefs.setBool(key(QLatin1String(kDuplicateSuppressed)), !show);
}

ExamPopupDefaultTab PrescriptionScreenSettingsService::examPopupDefaultTab()
{
    const ExamPopupDefaultTab tab = examPopupDefaultTabFromWire(_deps.prefs.getString(key(QLatin1String(kExamTab))));
    _examTab = {doctor(), tab};
    return tab;
}

bool PrescriptionScreenSettingsService::setExamPopupDefaultTab(ExamPopupDefaultTab tab)
{
    _examTab = {doctor(), tab};
    return _deps.prefs.setString(key(QLatin1String(kExamTab)), toWire(tab));
}

bool PrescriptionScreenSettingsService::cachedShowPopupBorders()
{
    return fresh(_popupBorders) ? *_popupBorders.value : showPopupBorders();
}
int PrescriptionScreenSettingsService::cachedTemplate2ClinicalColumnPercent()
{
    return fresh(_template2Percent) ? *_template2Percent.value : template2ClinicalColumnPercent();
}
int PrescriptionScreenSettingsService::cachedTemplate3ClinicalColumnPercent()
{
    return fresh(_template3Percent) ? *_template3Percent.value : template3ClinicalColumnPercent();
}
double PrescriptionScreenSettingsService::cachedPatientHeaderFontSize()
{
    return fresh(_patientHeaderFontSize) ? *_patientHeaderFontSize.value : patientHeaderFontSize();
}
ExamPopupDefaultTab PrescriptionScreenSettingsService::cachedExamPopupDefaultTab()
{
    return fresh(_examTab) ? *_examTab.value : examPopupDefaultTab();
}

} // namespace orvanta
