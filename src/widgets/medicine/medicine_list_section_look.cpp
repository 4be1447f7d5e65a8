#include "widgets/medicine/medicine_list_section_look.h"

#include "providers/clinical_section_display_provider.h"
#include "providers/prescription_theme_provider.h"
#include "services/prescription/prescription_section_style_service.h"
#include "theme/app_tokens.h"

#include <QColor>
#include <QObject>

#include <cmath>

namespace orvanta {

QString MedicineListSectionLook::title(const QString &sectionKey) const
{
    if (titles)
        return titles->displayTitle(sectionKey);
    // As the clinical sections show their titles without a provider.
    return ClinicalSectionDisplayProvider::builtInTitle(sectionKey).toUpper();
}

std::optional<QString> MedicineListSectionLook::emptyHint(const QString &sectionKey) const
{
    return titles ? titles->emptyHint(sectionKey) : std::nullopt;
}

QString MedicineListSectionLook::headerStyleSheet(const QWidget *context) const
{
    QColor fill;
    QColor ink;
    double radius = 5;
    if (theme) {
        const QColor notes = QColor::fromRgba(theme->theme().notesColor());
        fill = theme->sectionHeaderBackground(notes);
        ink = theme->sectionHeaderForeground(notes);
        radius = theme->sectionShellRadius();
    } else {
        const AppTokens t = AppTokensX::tokens(context);
        fill = withAlpha(t.accent, 0.12);
        ink = t.ink;
    }
    return QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:%3px;"
                          "text-align:left;padding:0 10px;font-weight:700;}")
        .arg(fill.name(QColor::HexArgb), ink.name(QColor::HexArgb))
        .arg(radius);
}

QColor MedicineListSectionLook::decisionSupportColor() const
{
    return theme ? QColor::fromRgba(theme->theme().decisionSupportColor()) : QColor(0xFF7C3AED);
}

QMargins MedicineListSectionLook::contentInsets(const QString &sectionKey) const
{
    const PrescriptionSectionStyle style
        = styles ? styles->load(sectionKey) : PrescriptionSectionStyle::defaultFor(sectionKey);
    const auto px = [](double units) { return int(std::lround(units * 8)); };
    const auto &v = style.values();
    return {px(v.paddingLeft), px(v.paddingTop), px(v.paddingRight), px(v.paddingBottom)};
}

void MedicineListSectionLook::follow(QObject *context, const std::function<void()> &refresh) const
{
    if (titles)
        QObject::connect(titles, &ClinicalSectionDisplayProvider::changed, context, refresh);
    if (theme)
        QObject::connect(theme, &PrescriptionThemeProvider::changed, context, refresh);
    if (styleBus)
        QObject::connect(styleBus, &PrescriptionSectionStyleBus::changed, context, refresh);
}

} // namespace orvanta
