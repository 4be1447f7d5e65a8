#include "widgets/prescription/layout/prescription_advanced_rail.h"

#include "theme/app_tokens.h"
#include "theme/rx_mono.h"
#include "widgets/dashboard/app_icon_rail_button.h"
#include "widgets/dashboard/app_icon_rail_column.h"

#include <QVBoxLayout>

namespace orvanta {

PrescriptionAdvancedRail::PrescriptionAdvancedRail(QList<PrescriptionAdvancedRailItem> primary,
                                                   QList<PrescriptionAdvancedRailItem> secondary, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("prescriptionAdvancedRail"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto *column = new AppIconRailColumn(AppIconRailEdge::end, this);
    v->addWidget(column);
    const Brightness b = AppTokensX::brightnessOf(parent);
    auto add = [&](const PrescriptionAdvancedRailItem &item) {
        if (!item.visible)
            return;
        AppIconRailButton::Spec spec;
        spec.accentColor = item.color.value_or(AppSectionColors::resolve(item.section, b));
        spec.title = item.label;
        spec.onTap = item.onTap;
        spec.onDoubleTap = item.onDoubleTap;
        spec.icon = item.icon;
        spec.selected = item.active;
        spec.glow = item.attention;
        spec.glowColor = item.attentionColor;
        auto *button = new AppIconRailButton(spec, column);
        button->setObjectName(QStringLiteral("railItem_") + item.label);
        column->addChild(button);
        ++_buttons;
    };
    for (const auto &item : primary)
        add(item);
    if (std::any_of(secondary.begin(), secondary.end(), [](const auto &i) { return i.visible; })) {
        auto *rule = new QWidget(column);
        rule->setObjectName(QStringLiteral("railRule"));
        rule->setFixedHeight(1);
        rule->setAttribute(Qt::WA_StyledBackground);
        rule->setStyleSheet(QStringLiteral("background:%1;margin:8px 14px;").arg(rxMono(this, QColor(0xFFD7D3CC)).name()));
        column->addChild(rule);
        for (const auto &item : secondary)
            add(item);
    }
}

QList<PrescriptionAdvancedRailItem> PrescriptionAdvancedRail::primaryItems(
    const std::function<void(const QString &)> &open, bool handout, bool medicalCertificate)
{
    auto item = [&open](const char *name, const char *label, const char *icon, AppSection section) {
        PrescriptionAdvancedRailItem i;
        i.label = QString::fromLatin1(label);
        i.icon = QString::fromLatin1(icon);
        i.section = section;
        i.onTap = [open, key = QString::fromLatin1(name)] {
            if (open)
                open(key);
        };
        return i;
    };
    QList<PrescriptionAdvancedRailItem> items{
        item("tools", "Tools", "tune", AppSection::seeAlso),
        item("aiTools", "AI Tools", "auto_awesome", AppSection::diagnosis),
        item("scribe", "Scribe", "mic", AppSection::presentation),
        item("scrivet", "Scrivet", "science", AppSection::specialPopulations),
        item("summary", "Summary", "find_in_page", AppSection::summary),
        item("handout", "Handout", "contact_page", AppSection::education),
        item("medCert", "Med Cert", "task", AppSection::notes),
        item("mealPlan", "Meal Plan", "favorite", AppSection::recommendations),
        item("interactions", "Interactions", "medical_services", AppSection::seeAlso)};
    items[5].visible = handout;
    items[6].visible = medicalCertificate;
    items[8].color = interactionColor(QString());
    return items;
}

QColor PrescriptionAdvancedRail::interactionColor(const QString &severity)
{
    const QString s = severity.toLower();
    if (s == QLatin1String("major") || s == QLatin1String("contraindicated"))
        return QColor(0xFFC62828);
    if (s == QLatin1String("moderate"))
        return QColor(0xFFE65100);
    return QColor(0xFF1565C0);
}

} // namespace orvanta
