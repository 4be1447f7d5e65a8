#include "providers/prescription_theme_provider.h"

#include "services/config/preferences.h"
#include "services/session/doctor_session_holder.h"

#include <QTimer>

#include <algorithm>
#include <array>

namespace orvanta {

namespace {

using Colors = PrescriptionTheme::Colors;

// The colour keys in their stored order with the member each one feeds.
struct ColorKey
{
    const char *key;
    QRgb Colors::*member;
    std::optional<QRgb> PrescriptionThemeProvider::CustomColors::*given;
};
using CC = PrescriptionThemeProvider::CustomColors;
const std::array<ColorKey, 10> kColorKeys{{
    {"prescription_ai_tools_button_color", &Colors::aiToolsButtonColor, &CC::aiToolsButtonColor},
    {"prescription_meal_plan_button_color", &Colors::mealPlanButtonColor, &CC::mealPlanButtonColor},
    {"prescription_chief_complaint_color", &Colors::chiefComplaintColor, &CC::chiefComplaintColor},
    {"prescription_history_color", &Colors::historyColor, &CC::historyColor},
    {"prescription_diagnosis_color", &Colors::diagnosisColor, &CC::diagnosisColor},
    {"prescription_notes_color", &Colors::notesColor, &CC::notesColor},
    {"prescription_decision_support_color", &Colors::decisionSupportColor, &CC::decisionSupportColor},
    {"prescription_save_button_color", &Colors::saveButtonColor, &CC::saveButtonColor},
    {"prescription_send_sms_button_color", &Colors::sendSmsButtonColor, &CC::sendSmsButtonColor},
    {"prescription_save_and_print_button_color", &Colors::saveAndPrintButtonColor, &CC::saveAndPrintButtonColor},
}};

} // namespace

PrescriptionTheme PrescriptionThemeProvider::preset(PrescriptionThemeMode mode)
{
    switch (mode) {
    case PrescriptionThemeMode::navyBlue: {
        const QRgb s = 0xFF334155;
        return PrescriptionTheme(mode, SectionHeaderFillStyle::solid, Colors{s, s, s, s, s, s, s, s, s, s});
    }
    case PrescriptionThemeMode::colorless:
        return PrescriptionTheme(mode, SectionHeaderFillStyle::solid,
                                 Colors{0xFF1E293B, 0xFF0F172A, 0xFF1E3A8A, 0xFF1E293B, 0xFF0F172A, 0xFF334155,
                                        0xFF1E40AF, 0xFF1E3A8A, 0xFF334155, 0xFF0F172A});
    case PrescriptionThemeMode::premium:
        return PrescriptionTheme(mode, SectionHeaderFillStyle::premium,
                                 Colors{0xFF1E293B, 0xFF334155, 0xFF1565C0, 0xFF0F766E, 0xFF6A1B9A, 0xFF0369A1,
                                        0xFF1E293B, 0xFF047857, 0xFFBE123C, 0xFF1E293B});
    case PrescriptionThemeMode::colorful:
    case PrescriptionThemeMode::manual:
        break;
    }
    return PrescriptionTheme(mode == PrescriptionThemeMode::manual ? mode : PrescriptionThemeMode::colorful,
                             SectionHeaderFillStyle::solid,
                             Colors{0xFF6366F1, 0xFF1C1C1E, 0xFF3B7FBF, 0xFF3D8F74, 0xFFC45C5C, 0xFFC4893A,
                                    0xFF007AFF, 0xFF34C759, 0xFFFF3B30, 0xFF007AFF});
}

PrescriptionThemeProvider::PrescriptionThemeProvider(Preferences &preferences, const DoctorSessionHolder &doctor,
                                                     QObject *parent)
    : QObject(parent), _prefs(preferences), _doctor(doctor), _theme(preset(PrescriptionThemeMode::colorful))
{
    load();
    // Listeners connect after creation; they still hear that the load has ended.
    QTimer::singleShot(0, this, [this] { Q_EMIT changed(); });
}

PrescriptionThemeProvider::~PrescriptionThemeProvider() = default;

QString PrescriptionThemeProvider::scoped(const char *key) const
{
    return DoctorSession::prefKeyFor(_doctor.current().get(), QString::fromLatin1(key));
}

void PrescriptionThemeProvider::load()
{
    const int modeIndex = std::clamp(_prefs.getInt(scoped(kModeKey)).value_or(0), 0, 4);
    const auto mode = PrescriptionThemeMode(modeIndex);
    const auto fill = _prefs.getInt(scoped(kFillStyleKey));
    _fillStyle = fill ? SectionHeaderFillStyle(std::clamp(*fill, 0, 2)) : SectionHeaderFillStyle::solid;
    if (mode != PrescriptionThemeMode::manual) {
        _theme = preset(mode);
        return;
    }
    Colors colors = preset(PrescriptionThemeMode::colorful).colors();
    for (const ColorKey &k : kColorKeys) {
        if (const auto v = _prefs.getInt(scoped(k.key)))
            colors.*(k.member) = QRgb(quint32(*v));
    }
    _theme = PrescriptionTheme(PrescriptionThemeMode::manual, SectionHeaderFillStyle::solid, colors);
}

PrescriptionTheme PrescriptionThemeProvider::theme() const
{
    return _theme.copyWith(std::nullopt, _fillStyle);
}

bool PrescriptionThemeProvider::isPremiumLayout() const
{
    return _theme.mode() == PrescriptionThemeMode::premium || _fillStyle == SectionHeaderFillStyle::premium;
}

void PrescriptionThemeProvider::setGlobalTheme(PrescriptionThemeMode mode)
{
    if (!_prefs.setInt(scoped(kModeKey), int(mode)))
        return;
    switch (mode) {
    case PrescriptionThemeMode::manual:
        _theme = _theme.copyWith(PrescriptionThemeMode::manual);
        break;
    case PrescriptionThemeMode::premium:
        _theme = preset(mode);
        _fillStyle = SectionHeaderFillStyle::premium;
        _prefs.setInt(scoped(kFillStyleKey), int(SectionHeaderFillStyle::premium));
        break;
    default:
        _theme = preset(mode);
        break;
    }
    Q_EMIT changed();
}

void PrescriptionThemeProvider::setCustomColor(const CustomColors &given)
{
    if (!_prefs.setInt(scoped(kModeKey), int(PrescriptionThemeMode::manual)))
        return;
    Colors colors = _theme.colors();
    for (const ColorKey &k : kColorKeys) {
        const std::optional<QRgb> &v = given.*(k.given);
        if (!v)
            continue;
        if (!_prefs.setInt(scoped(k.key), int(quint32(*v))))
            return;
        colors.*(k.member) = *v;
    }
    _theme = PrescriptionTheme(PrescriptionThemeMode::manual, SectionHeaderFillStyle::solid, colors);
    Q_EMIT changed();
}

void PrescriptionThemeProvider::setSectionHeaderFillStyle(SectionHeaderFillStyle style)
{
    if (!_prefs.setInt(scoped(kFillStyleKey), int(style)))
        return;
    _fillStyle = style;
    Q_EMIT changed();
}

QColor PrescriptionThemeProvider::sectionHeaderBackground(const QColor &c) const
{
    QColor out = c;
    switch (_fillStyle) {
    case SectionHeaderFillStyle::premium:
        out.setAlphaF(0.08f);
        return out;
    case SectionHeaderFillStyle::soft:
        out.setAlphaF(0.12f);
        return out;
    case SectionHeaderFillStyle::solid:
        break;
    }
    return c;
}

QColor PrescriptionThemeProvider::sectionHeaderForeground(const QColor &c) const
{
    switch (_fillStyle) {
    case SectionHeaderFillStyle::premium:
        return c;
    case SectionHeaderFillStyle::soft:
        return QColor::fromRgba(0xFF0F172A);
    case SectionHeaderFillStyle::solid:
        break;
    }
    return QColor::fromRgba(ColorContrast::computeLuminanceColor(c.rgba()));
}

QString PrescriptionThemeProvider::sectionShellStyleSheet() const
{
    // Shadows of the premium frame are drawn by the section widget (a drop-shadow effect).
    if (isPremiumLayout())
        return QStringLiteral("background: #FFFFFF; border: 1px solid #E2EAF4; border-radius: 10px;");
    return QStringLiteral("background: #FFFFFF; border: 1px solid #E2E8F0; border-radius: 5px;");
}

} // namespace orvanta
