#pragma once
// How the medicines and advice sections of the medicine list look: the doctor's titles and
// empty hints, the workspace theme's header fill, text colour and corners, and each section's
// content insets. Every piece is optional; without one the built-in look stays. The list and
// its advice part follow changes of all three through follow().

#include <QColor>
#include <QMargins>
#include <QString>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace orvanta {

class ClinicalSectionDisplayProvider;
class PrescriptionSectionStyleBus;
class PrescriptionSectionStyleService;
class PrescriptionThemeProvider;

struct MedicineListSectionLook
{
    const ClinicalSectionDisplayProvider *titles = nullptr;
    const PrescriptionThemeProvider *theme = nullptr;
    const PrescriptionSectionStyleService *styles = nullptr;
    PrescriptionSectionStyleBus *styleBus = nullptr;

    // "medicines" or "advice": the doctor's title in his title case, else the built-in one.
    QString title(const QString &sectionKey) const;
    // Absent while hints are off or without a title provider.
    std::optional<QString> emptyHint(const QString &sectionKey) const;
    // The style sheet of a section's title button (a QPushButton) drawn by `context`.
    QString headerStyleSheet(const QWidget *context) const;
    // The workspace theme's decision-support colour, else violet.
    QColor decisionSupportColor() const;
    // The section's content insets in pixels (style units of 8 px).
    QMargins contentInsets(const QString &sectionKey) const;
    // Runs `refresh` (in `context`) whenever a title, the theme or a section style changes.
    void follow(QObject *context, const std::function<void()> &refresh) const;
};

} // namespace orvanta
