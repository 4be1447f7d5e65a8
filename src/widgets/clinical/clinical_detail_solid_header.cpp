#include "widgets/clinical/clinical_detail_solid_header.h"

#include "widgets/common/material_glyph.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

ClinicalDetailSolidHeader::ClinicalDetailSolidHeader(const QColor &accent, const QString &name, const QString &subtitle,
                                                     std::function<void()> onClose, int maxLines, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("clinicalDetailSolidHeader"));
    QColor tint = accent;
    tint.setAlphaF(0.12f);
    setStyleSheet(QStringLiteral("#clinicalDetailSolidHeader{background:%1;border-bottom:1px solid #C5CAD3;}")
                      .arg(tint.name(QColor::HexArgb)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 6, 6);
    _bar = new QFrame(this);
    _bar->setFixedSize(3, subtitle.isEmpty() ? 16 : 32);
    _bar->setStyleSheet(QStringLiteral("background:%1;").arg(accent.name()));
    row->addWidget(_bar);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *title = new QLabel(name, this);
    title->setWordWrap(maxLines > 1);
    title->setMaximumHeight(QFontMetrics(title->font()).lineSpacing() * std::max(1, maxLines) + 2);
    title->setStyleSheet(QStringLiteral("font-size:13px;font-weight:700;color:%1;").arg(accent.name()));
    texts->addWidget(title);
    if (!subtitle.isEmpty()) {
        _subtitle = new QLabel(subtitle, this);
        _subtitle->setStyleSheet(QStringLiteral("font-size:11px;color:#64748B;"));
        texts->addWidget(_subtitle);
    }
    row->addLayout(texts, 1);
    _close = new QToolButton(this);
    _close->setObjectName(QStringLiteral("closeButton"));
    _close->setAutoRaise(true);
    _close->setIcon(MaterialGlyph::icon(QStringLiteral("close"), 18, QColor(0xFF64748B)));
    connect(_close, &QToolButton::clicked, this, [onClose] {
        if (onClose)
            onClose();
    });
    row->addWidget(_close);
}

} // namespace orvanta
