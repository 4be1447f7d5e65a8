#pragma once
// The medicine alert chips: one per safety section with its finding count, then "AI
// Suggestions", in a scrolling row; tapping a chip opens its findings below the row, tapping it
// again closes them. Drawn from MedicineAlertCoordinator; a section that leaves the list closes.
// The findings views come from the caller (bodyFor), as they belong to the safety banners and
// the agent.

#include "services/prescription/medicine_alert_coordinator.h"

#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QHBoxLayout;
class QVBoxLayout;

namespace orvanta {

class MedicineAlertChipBar : public QWidget
{
    Q_OBJECT
public:
    struct Deps
    {
        MedicineAlertCoordinator &coordinator;
        // The findings view of a section; may return null (then nothing below the row).
        std::function<QWidget *(const PrescriptionAlertSection &, QWidget *parent)> bodyFor;
        // Monochrome mapping of a section's accent and fill; may be empty.
        std::function<QColor(const QString &id, const QColor &)> accent;
        std::function<QColor(const QString &id, const QColor &)> fill;
    };

    explicit MedicineAlertChipBar(Deps deps, QWidget *parent = nullptr);

    const std::optional<QString> &openSection() const { return _openId; }
    // The chip of a section (objectName "alertChip_" + id).
    QWidget *chip(const QString &id) const;
    void toggle(const QString &id);

    // The chip's look: title in the accent colour, the count badge when above zero.
    static QString chipStyle(const QColor &accent, const QColor &fill, bool selected);

private:
    void _rebuild();
    QColor _accent(const PrescriptionAlertSection &s) const;
    QColor _fill(const PrescriptionAlertSection &s) const;

    Deps _deps;
    std::optional<QString> _openId;
    QWidget *_row = nullptr;
    QHBoxLayout *_chips = nullptr;
    QFrame *_panel = nullptr;
    QVBoxLayout *_panelLayout = nullptr;
};

} // namespace orvanta
