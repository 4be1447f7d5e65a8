#include "widgets/clinical/clinical_tab_chip.h"

#include "widgets/common/material_glyph.h"

#include <QHBoxLayout>
#include <QLabel>

namespace orvanta {

ClinicalTabChip::ClinicalTabChip(Options o, QWidget *parent) : QPushButton(parent)
{
    setObjectName(QStringLiteral("clinicalTabChip"));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(26);
    setSizePolicy(o.fullWidth ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    if (!o.tooltip.isEmpty())
        setToolTip(o.tooltip);
    QColor tint = o.accent, border = o.accent, hover = o.accent;
    tint.setAlphaF(0.07f);
    border.setAlphaF(0.35f);
    hover.setAlphaF(0.10f);
    setStyleSheet(
        o.selected ? QStringLiteral("#clinicalTabChip{background:%1;border:1px solid %1;border-radius:6px;"
                                    "color:white;padding:2px 10px;font-size:11.5px;font-weight:600;}")
                         .arg(o.accent.name())
                   : QStringLiteral("#clinicalTabChip{background:%1;border:1px solid %2;border-radius:6px;"
                                    "color:#334155;padding:2px 10px;font-size:11.5px;font-weight:600;}"
                                    "#clinicalTabChip:hover{background:%3;}")
                         .arg(tint.name(QColor::HexArgb), border.name(QColor::HexArgb), hover.name(QColor::HexArgb)));
    if (!o.glyph.isEmpty())
        setIcon(MaterialGlyph::icon(o.glyph, 12, o.selected ? QColor(Qt::white) : QColor(0xFF334155)));
    setText(o.label);
    if (o.count && *o.count > 0) {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 4, 0);
        row->addStretch(1);
        _badge = new QLabel(QString::number(*o.count), this);
        _badge->setObjectName(QStringLiteral("countBadge"));
        _badge->setStyleSheet(o.colourless
                                  ? QStringLiteral("background:#F1F5F9;border:1px solid #94A3B8;color:#1E3A8A;"
                                                   "border-radius:7px;padding:0 4px;font-size:10px;font-weight:800;")
                                  : QStringLiteral("background:#DCFCE7;border:1px solid #16A34A;color:#15803D;"
                                                   "border-radius:7px;padding:0 4px;font-size:10px;font-weight:800;"));
        row->addWidget(_badge);
        setText(o.label + QStringLiteral("      ")); // room for the badge
    }
    auto onTap = o.onTap;
    connect(this, &QPushButton::clicked, this, [onTap] {
        if (onTap)
            onTap();
    });
}

} // namespace orvanta
