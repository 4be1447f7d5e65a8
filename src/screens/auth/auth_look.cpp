#include "screens/auth/auth_look.h"

#include "theme/app_tokens.h"

namespace orvanta::authui {

const AuthLook &AuthLook::light()
{
    static const AuthLook l{
        .isDark = false,
        .page = QColor(0xF3, 0xF4, 0xF6),
        .card = QColor(0xFF, 0xFF, 0xFF),
        .field = QColor(0xFF, 0xFF, 0xFF),
        .fieldBorder = QColor(0xD1, 0xD5, 0xDB),
        .ink = QColor(0x11, 0x18, 0x27),
        .inkSoft = QColor(0x37, 0x41, 0x51),
        .muted = QColor(0x6B, 0x72, 0x80),
        .faint = QColor(0x9C, 0xA3, 0xAF),
        .subtle = QColor(0xF9, 0xFA, 0xFB),
        .subtleBorder = QColor(0xE5, 0xE7, 0xEB),
        .hover = QColor(0xF3, 0xF4, 0xF6),
        .brandTint = QColor(0xFF, 0xF1, 0xEC),
        .errorBg = QColor(0xFE, 0xF2, 0xF2),
        .errorBorder = QColor(0xFC, 0xA5, 0xA5),
        .errorInk = QColor(0xB9, 0x1C, 0x1C),
        .warnBg = QColor(0xFF, 0xF7, 0xED),
        .warnBorder = QColor(0xFD, 0xBA, 0x74),
        .warnInk = QColor(0xC2, 0x41, 0x0C),
        .selectedBg = QColor(0xE3, 0xF2, 0xFD),
        .selectedBorder = QColor(0x90, 0xCA, 0xF9),
    };
    return l;
}

// Built on the dark theme tokens; the state colours are dimmed fills with light text.
const AuthLook &AuthLook::dark()
{
    const AppTokens &t = AppTokens::dark();
    static const AuthLook d{
        .isDark = true,
        .page = t.background,
        .card = t.surface,
        .field = t.surfaceAlt,
        .fieldBorder = QColor(0x4A, 0x48, 0x42),
        .ink = t.ink,
        .inkSoft = t.inkSoft,
        .muted = QColor(0xA3, 0xA0, 0x97),
        .faint = t.inkMuted,
        .subtle = t.surfaceAlt,
        .subtleBorder = QColor(0x40, 0x3E, 0x38),
        .hover = QColor(0x35, 0x34, 0x2F),
        .brandTint = QColor(0x3A, 0x24, 0x1D),
        .errorBg = QColor(0x3B, 0x1F, 0x1C),
        .errorBorder = QColor(0x85, 0x35, 0x2C),
        .errorInk = QColor(0xF5, 0xB0, 0xA6),
        .warnBg = QColor(0x3B, 0x2B, 0x18),
        .warnBorder = QColor(0x8F, 0x5E, 0x22),
        .warnInk = QColor(0xF6, 0xC8, 0x8E),
        .selectedBg = QColor(0x1D, 0x31, 0x4A),
        .selectedBorder = QColor(0x3E, 0x6D, 0xA6),
    };
    return d;
}

const AuthLook &AuthLook::at(const QWidget *context)
{
    return AppTokensX::brightnessOf(context) == Brightness::dark ? dark() : light();
}

} // namespace orvanta::authui
