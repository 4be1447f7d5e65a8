#pragma once
// The stack of alert chips above the footer (gender, follow-up, lab monitoring, top to bottom),
// drawn from PrescriptionAlertOverlay: at most 620 wide, centred. Hidden (so clicks reach the
// page) while no chip shows. The chip actions are passed on as signals for the page to open the
// patient dialog or the follow-up editor.

#include "services/prescription/prescription_alert_overlay.h"

#include <QWidget>

#include <map>

class QVBoxLayout;

namespace orvanta {

class PrescriptionAlertChip;

class PrescriptionAlertOverlayView : public QWidget
{
    Q_OBJECT
public:
    PrescriptionAlertOverlayView(PrescriptionAlertOverlay &model, QWidget *parent = nullptr);

    PrescriptionAlertChip *chip(PrescriptionAlertOverlay::Chip which) const;

Q_SIGNALS:
    void setGenderRequested();
    void setFollowUpRequested();

private:
    void _sync();

    PrescriptionAlertOverlay &_model;
    std::map<PrescriptionAlertOverlay::Chip, PrescriptionAlertChip *> _chips;
};

} // namespace orvanta
