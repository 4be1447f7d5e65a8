#pragma once
// The colour theme of the prescription workspace, per doctor: a preset palette or the doctor's
// own colours, and the fill style of the section headers.
//
// Keys are scoped through DoctorScopedPrefs with the doctor known when the holder is created.
// Setters write their preferences first, then change the state and emit changed(); a failed
// write leaves the state as it was.

#include "models/prescription/prescription_theme.h"

#include <QColor>
#include <QObject>
#include <QPointer>

#include <optional>

namespace orvanta {

class DoctorSessionHolder;
class Preferences;

class PrescriptionThemeProvider : public QObject
{
    Q_OBJECT
public:
    // The stored settings are read and written in `preferences` under the signed-in doctor's
    // keys; both outlive the holder.
    PrescriptionThemeProvider(Preferences &preferences, const DoctorSessionHolder &doctor, QObject *parent = nullptr);
    ~PrescriptionThemeProvider() override;

    static PrescriptionTheme preset(PrescriptionThemeMode mode);

    // The stored theme with the fill style in force.
    PrescriptionTheme theme() const;
    SectionHeaderFillStyle fillStyle() const { return _fillStyle; }
    bool isPremiumLayout() const;

    void setGlobalTheme(PrescriptionThemeMode mode);

    struct CustomColors
    {
        std::optional<QRgb> aiToolsButtonColor, mealPlanButtonColor, chiefComplaintColor, historyColor,
            diagnosisColor, notesColor, decisionSupportColor, saveButtonColor, sendSmsButtonColor,
            saveAndPrintButtonColor;
    };
    void setCustomColor(const CustomColors &colors);
    void setSectionHeaderFillStyle(SectionHeaderFillStyle style);

    QColor sectionHeaderBackground(const QColor &sectionColor) const;
    QColor sectionHeaderForeground(const QColor &sectionColor) const;
    double sectionShellRadius() const { return isPremiumLayout() ? 10.0 : 5.0; }
    // A style-sheet fragment for the frame of a clinical section (background, border, radius).
    QString sectionShellStyleSheet() const;

    static constexpr const char *kModeKey = "prescription_theme_mode";
    static constexpr const char *kFillStyleKey = "prescription_section_header_fill_style";

Q_SIGNALS:
    void changed();

private:
    void load();
    QString scoped(const char *key) const;

    Preferences &_prefs;
    const DoctorSessionHolder &_doctor;
    PrescriptionTheme _theme;
    SectionHeaderFillStyle _fillStyle = SectionHeaderFillStyle::solid;
};

} // namespace orvanta
