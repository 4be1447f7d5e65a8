#pragma once
// The workspace's per-doctor look: colour theme, section header fill, title casing, the
// doctor information block, the patient bar and the workspace template. Enums are stored
// by index, except the template, which is stored by name.

#include <QRgb>
#include <QString>

#include <optional>

namespace orvanta {

enum class PrescriptionThemeMode { colorful = 0, navyBlue = 1, colorless = 2, manual = 3, premium = 4 };
enum class SectionHeaderFillStyle { solid = 0, soft = 1, premium = 2 };
enum class SectionTitleCase { uppercase = 0, lowercase = 1, titleCase = 2, asEntered = 3 };
enum class DoctorInfoPlacement { prescriptionTop = 0, topBar = 1 };
enum class DoctorInfoContent { profile = 0, customHeader = 1 };
enum class PatientBarPlacement { insidePrescriptionCard = 0, upperSection = 1 };
enum class PrescriptionUiTemplateId { template1 = 0, template2 = 1, template3 = 2 };

// "<Type>.<value>".
QString toString(PrescriptionThemeMode v);
QString toString(SectionHeaderFillStyle v);
QString toString(SectionTitleCase v);
QString toString(DoctorInfoPlacement v);
QString toString(DoctorInfoContent v);
QString toString(PatientBarPlacement v);
QString toString(PrescriptionUiTemplateId v);

// "template1".."template3"; anything else, empty or absent reads as template1.
QString toName(PrescriptionUiTemplateId v);
PrescriptionUiTemplateId prescriptionUiTemplateIdFromName(const std::optional<QString> &name);

class PrescriptionTheme
{
public:
    struct Colors
    {
        QRgb aiToolsButtonColor;
        QRgb mealPlanButtonColor;
        QRgb chiefComplaintColor;
        QRgb historyColor;
        QRgb diagnosisColor;
        QRgb notesColor;
        QRgb decisionSupportColor;
        QRgb saveButtonColor;
        QRgb sendSmsButtonColor;
        QRgb saveAndPrintButtonColor;
        bool operator==(const Colors &) const = default;
    };

    PrescriptionTheme(PrescriptionThemeMode mode, SectionHeaderFillStyle sectionHeaderFillStyle, Colors colors)
        : _mode(mode), _sectionHeaderFillStyle(sectionHeaderFillStyle), _colors(colors)
    {
    }

    PrescriptionThemeMode mode() const { return _mode; }
    SectionHeaderFillStyle sectionHeaderFillStyle() const { return _sectionHeaderFillStyle; }
    const Colors &colors() const { return _colors; }
    QRgb aiToolsButtonColor() const { return _colors.aiToolsButtonColor; }
    QRgb mealPlanButtonColor() const { return _colors.mealPlanButtonColor; }
    QRgb chiefComplaintColor() const { return _colors.chiefComplaintColor; }
    QRgb historyColor() const { return _colors.historyColor; }
    QRgb diagnosisColor() const { return _colors.diagnosisColor; }
    QRgb notesColor() const { return _colors.notesColor; }
    QRgb decisionSupportColor() const { return _colors.decisionSupportColor; }
    QRgb saveButtonColor() const { return _colors.saveButtonColor; }
    QRgb sendSmsButtonColor() const { return _colors.sendSmsButtonColor; }
    QRgb saveAndPrintButtonColor() const { return _colors.saveAndPrintButtonColor; }

    PrescriptionTheme copyWith(std::optional<PrescriptionThemeMode> mode = std::nullopt,
                               std::optional<SectionHeaderFillStyle> sectionHeaderFillStyle = std::nullopt) const;

    bool operator==(const PrescriptionTheme &) const = default;

private:
    PrescriptionThemeMode _mode;
    SectionHeaderFillStyle _sectionHeaderFillStyle;
    Colors _colors;
};

namespace ColorContrast {

// WCAG 2 relative luminance, alpha ignored.
double relativeLuminance(QRgb color);
// Dark slate (0xFF1E293B) on colours brighter than 0.5, else opaque white.
QRgb computeLuminanceColor(QRgb color);

} // namespace ColorContrast

} // namespace orvanta
