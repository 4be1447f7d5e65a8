#pragma once
// The tool rail at the workspace's right edge: the visible primary items (tools, AI tools,
// scribe, summaries, documents, meal plan, interactions) and, when any secondary item is
// visible, a rule and the secondary items (medicines and advice while the workspace is
// collapsed). Each item is an icon rail button in its section's colour.

#include "theme/app_section.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

namespace orvanta {

class AppIconRailColumn;

struct PrescriptionAdvancedRailItem
{
    QString icon; // Material glyph name
    QString label;
    std::function<void()> onTap;
    std::function<void()> onDoubleTap;
    std::optional<QColor> color;
    AppSection section = AppSection::seeAlso;
    bool visible = true;
    bool active = false;
    bool attention = false;
    std::optional<QColor> attentionColor;
};

class PrescriptionAdvancedRail : public QWidget
{
    Q_OBJECT
public:
    PrescriptionAdvancedRail(QList<PrescriptionAdvancedRailItem> primary,
                             QList<PrescriptionAdvancedRailItem> secondary, QWidget *parent = nullptr);

    // The workspace's primary items, their taps through `open` (named "tools", "aiTools",
    // "scribe", "scrivet", "summary", "handout", "medCert", "mealPlan", "interactions").
    static QList<PrescriptionAdvancedRailItem> primaryItems(const std::function<void(const QString &)> &open,
                                                            bool handout, bool medicalCertificate);
    // The "Interactions" colour for the most severe finding so far.
    static QColor interactionColor(const QString &severity);

    int buttonCount() const { return _buttons; }

private:
    int _buttons = 0;
};

} // namespace orvanta
