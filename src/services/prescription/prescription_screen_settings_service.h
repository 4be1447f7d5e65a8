#pragma once
// The doctor's choices about how the prescription workspace looks and behaves: appointment
// preview, medicine panel, doctor and patient header, docked and expanded section editors,
// header text size, clinical column widths, popup borders, dividers, automatic alert and
// duplicate-therapy popups, category subheadings and the examination popup's first tab.
//
// One preference per setting, all per doctor (keys through the scope function, read at each
// call). Reads never fail: an absent or unreadable value, or an enum position out of range,
// reads as the default; clamped numbers are clamped on reading and writing, never written
// back. Setters return false when the store could not be written.
//
// Five values are also cached for screens that build synchronously. A cache belongs to the
// doctor it was filled for: after another doctor signs in the cached accessors read his value
// afresh. Event loop thread only.

#include "models/prescription/prescription_theme.h"

#include <QMap>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvanta {

class PatientHeaderFontBus;
class Preferences;
class Template2ColumnRatioBus;

enum class ApptPreviewFilter {
    all,
    presentAndCompleted,
    presentOnly
};
enum class MedicinePanelPlacement {
    center,
    leftDock
};
enum class ExamPopupDefaultTab {
    observation,
    observationGroups,
    generalExamination
};

// Stored text and label of the examination popup's first tab.
QString toWire(ExamPopupDefaultTab tab);
QString displayLabel(ExamPopupDefaultTab tab);
// `observation` for any other text, none included.
ExamPopupDefaultTab examPopupDefaultTabFromWire(const std::optional<QString> &wire);

// The plain on/off settings, each with its own key and default.
enum class ScreenFlag {
    showAppointmentPreview,
    medicinePanelRepositionEnabled,
    showDoctorHeader,
    useInnerPopup,
    showDividers,
    autoAlertPopupsEnabled,
    showMedicineAlertChips,
    showExamCategorySubheadings,
    showHistoryCategorySubheadings,
    resizableMedicinePopup,
};

class PrescriptionScreenSettingsService
{
public:
    struct Deps
    {
        Preferences &prefs;
        // The signed-in doctor's key for a bare preference key.
        std::function<QString(const QString &bareKey)> scopedKey;
        PatientHeaderFontBus &patientHeaderFont;
        Template2ColumnRatioBus &template2ColumnRatio;
    };
    explicit PrescriptionScreenSettingsService(Deps deps);

    // The 13 sections with their own editor settings, in order.
    static const QStringList &popupSections();

    bool flag(ScreenFlag which) const;
    bool setFlag(ScreenFlag which, bool on);

    ApptPreviewFilter apptPreviewFilter() const;
    bool setApptPreviewFilter(ApptPreviewFilter value);
    MedicinePanelPlacement medicinePanelDefaultPlacement() const;
    bool setMedicinePanelDefaultPlacement(MedicinePanelPlacement value);
    PatientBarPlacement patientBarPlacement() const;
    bool setPatientBarPlacement(PatientBarPlacement value);
    DoctorInfoContent doctorInfoContent() const;
    bool setDoctorInfoContent(DoctorInfoContent value);
    DoctorInfoPlacement doctorInfoPlacement() const;
    bool setDoctorInfoPlacement(DoctorInfoPlacement value);

    // Per section: its own key, else (medicines, advice) the older flag, else the all-sections
    // flag. Writing medicines or advice keeps the older flag in step.
    bool innerPopupForSection(const QString &section) const;
    bool setInnerPopupForSection(const QString &section, bool on);
    QMap<QString, bool> loadInnerPopupBySection() const;
    // Per section, else the all-sections flag, else false. Setting the all-sections flag
    // overwrites every section's own flag, in one write.
    bool expandedPopupWorkspace() const;
    bool setExpandedPopupWorkspace(bool on);
    bool expandedPopupForSection(const QString &section) const;
    bool setExpandedPopupForSection(const QString &section, bool on);
    QMap<QString, bool> loadExpandedPopupBySection() const;

    // 10 ... 22 points, default 13; cached; the setter notifies the header font bus.
    double patientHeaderFontSize();
    bool setPatientHeaderFontSize(double size);
    // A size shown before it is saved: the cache and the bus only.
    void previewPatientHeaderFontSize(double size);
    // 20 ... 70 percent, defaults 40 and 45; cached; the template-2 setter notifies its bus.
    int template2ClinicalColumnPercent();
    bool setTemplate2ClinicalColumnPercent(int percent);
    int template3ClinicalColumnPercent();
    // Cached.
    bool showPopupBorders();
    bool setShowPopupBorders(bool on);

    double dividerThickness() const;
    bool setDividerThickness(double thickness);
    QRgb dividerColor() const;
    bool setDividerColor(QRgb color);

    // Stored inverted as "duplicate_autopopup_suppressed", the switch the duplicate-therapy
    // popup itself also writes.
    bool showDuplicateAutoPopup() const;
    bool setShowDuplicateAutoPopup(bool show);

    ExamPopupDefaultTab examPopupDefaultTab();
    bool setExamPopupDefaultTab(ExamPopupDefaultTab tab);

    // The cached values for the doctor signed in now (read afresh after a doctor change).
    bool cachedShowPopupBorders();
    int cachedTemplate2ClinicalColumnPercent();
    int cachedTemplate3ClinicalColumnPercent();
    double cachedPatientHeaderFontSize();
    ExamPopupDefaultTab cachedExamPopupDefaultTab();

private:
    template<typename T> struct Cached
    {
        QString doctor;
        std::optional<T> value;
    };

    QString key(const QString &bare) const;
    QString doctor() const;
    int enumIndex(const char *bareKey, int count, int fallback) const;
    bool boolOr(const QString &bareKey, bool fallback) const;
    template<typename T> bool fresh(const Cached<T> &cache) const { return cache.value && cache.doctor == doctor(); }

    Deps _deps;
    Cached<bool> _popupBorders;
    Cached<int> _template2Percent;
    Cached<int> _template3Percent;
    Cached<double> _patientHeaderFontSize;
    Cached<ExamPopupDefaultTab> _examTab;
};

} // namespace orvanta
