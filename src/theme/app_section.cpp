#include "theme/app_section.h"

namespace orvanta {

namespace {

struct Accent
{
    const char *name;
    QRgb base;
    QRgb colorless;
};

Accent accentOf(AppSection s)
{
    switch (s) {
    case AppSection::summary: return {"summary", 0xFF4A7C6F, 0xFF1E3A8A};
    case AppSection::background: return {"background", 0xFF4A7C6F, 0xFF1E3A8A};
    case AppSection::presentation: return {"presentation", 0xFF5B7F9E, 0xFF1E40AF};
    case AppSection::diagnosis: return {"diagnosis", 0xFF5E6FA3, 0xFF0F172A};
    case AppSection::management: return {"management", 0xFFB85C4A, 0xFF1E293B};
    case AppSection::drugs: return {"drugs", 0xFF8E5A7C, 0xFF334155};
    case AppSection::medicines: return {"medicines", 0xFF3E7E8C, 0xFF334155};
    case AppSection::specialPopulations: return {"specialPopulations", 0xFF7C6A9C, 0xFF1E3A8A};
    case AppSection::monitoring: return {"monitoring", 0xFFB3872F, 0xFF2563EB};
    case AppSection::complications: return {"complications", 0xFFA34A4A, 0xFF475569};
    case AppSection::education: return {"education", 0xFF7A8450, 0xFF1E40AF};
    case AppSection::seeAlso: return {"seeAlso", 0xFF6E7B8C, 0xFF334155};
    case AppSection::relatedTopics: return {"relatedTopics", 0xFF6E7B8C, 0xFF334155};
    case AppSection::references: return {"references", 0xFF857F73, 0xFF334155};
    case AppSection::notes: return {"notes", 0xFF8C7156, 0xFF334155};
    case AppSection::recommendations: return {"recommendations", 0xFFB08A3E, 0xFF0F172A};
    }
    return {"summary", 0xFF4A7C6F, 0xFF1E3A8A};
}

QColor forBrightness(QRgb c, Brightness b)
{
    const QColor color = QColor::fromRgba(c);
    return b == Brightness::dark ? lerpColor(color, Qt::white, 0.28) : color;
}

} // namespace

QString toString(AppSection s)
{
    return QStringLiteral("AppSection.") + QLatin1String(accentOf(s).name);
}

namespace AppSectionColors {

QColor base(AppSection s)
{
    return QColor::fromRgba(accentOf(s).base);
}

QColor resolve(AppSection s, Brightness b)
{
    return forBrightness(accentOf(s).base, b);
}

QColor resolveForTheme(AppSection s, Brightness b, PrescriptionThemeMode mode)
{
    if (mode != PrescriptionThemeMode::colorless)
        return resolve(s, b);
    return forBrightness(accentOf(s).colorless, b);
}

} // namespace AppSectionColors

} // namespace orvanta
