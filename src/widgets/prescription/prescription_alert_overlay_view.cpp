#include "widgets/prescription/prescription_alert_overlay_view.h"

#include "widgets/prescription/prescription_alert_chip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvanta {

using Chip = PrescriptionAlertOverlay::Chip;

PrescriptionAlertOverlayView::PrescriptionAlertOverlayView(PrescriptionAlertOverlay &model, QWidget *parent)
    : QWidget(parent), _model(model)
{
    setObjectName(QStringLiteral("prescriptionAlertOverlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 0);
    auto *box = new QWidget(this);
    box->setMaximumWidth(620);
    outer->addWidget(box);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const struct
    {
        Chip chip;
        QColor accent;
        const char *glyph;
        const char *action;
        const char *name;
    } specs[] = {{Chip::gender, QColor(0x7C3AED), "person_outline", "Set Gender", "alertChipGender"},
                 {Chip::followUp, QColor(0x0F766E), "event_note", "Set Follow Up", "alertChipFollowUp"},
                 {Chip::lab, QColor(0x92400E), "biotech", "", "alertChipLab"}};
    for (const auto &s : specs) {
        auto *chip = new PrescriptionAlertChip(s.accent, QLatin1String(s.glyph), QLatin1String(s.action), box);
        chip->setObjectName(QLatin1String(s.name));
        column->addWidget(chip);
        _chips[s.chip] = chip;
        const Chip which = s.chip;
        connect(chip, &PrescriptionAlertChip::closeClicked, this, [this, which] { _model.close(which); });
        connect(chip, &PrescriptionAlertChip::actionClicked, this, [this, which] {
            _model.takeAction(which);
            if (which == Chip::gender)
                Q_EMIT setGenderRequested();
            else
                Q_EMIT setFollowUpRequested();
        });
    }
    connect(&_model, &PrescriptionAlertOverlay::changed, this, &PrescriptionAlertOverlayView::_sync);
    _sync();
}

PrescriptionAlertChip *PrescriptionAlertOverlayView::chip(Chip which) const { return _chips.at(which); }

void PrescriptionAlertOverlayView::_sync()
{
    const auto shown = _model.shownChips();
    for (const auto &[which, chip] : _chips) {
        const bool on = shown.contains(which);
        chip->setText(_model.text(which));
        chip->setFading(on && _model.fading(which));
        chip->setVisible(on);
    }
    setVisible(!shown.isEmpty());
}

} // namespace orvanta
