#include "widgets/common/update_ready_overlay.h"

#include "providers/update_provider.h"
#include "widgets/common/material_glyph.h"
#include "widgets/update/update_dialogs.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {
void elevate(QWidget *w, const QColor &tint)
{
    auto *shadow = new QGraphicsDropShadowEffect(w);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 4);
    shadow->setColor(tint);
    w->setGraphicsEffect(shadow);
}
} // namespace

UpdateReadyOverlay::UpdateReadyOverlay(QWidget *child, UpdateProvider *provider, UpdateDialogs::Effects effects,
                                       QWidget *parent)
    : QWidget(parent), _child(child), _provider(provider), _effects(std::move(effects))
{
    setObjectName(QStringLiteral("updateReadyOverlay"));
    if (_child)
        _child->setParent(this);

    _updateChip = new QWidget(this);
    _updateChip->setObjectName(QStringLiteral("updateChip"));
    _updateChip->setAttribute(Qt::WA_StyledBackground);
    _updateChip->setCursor(Qt::PointingHandCursor);
    _updateChip->setMaximumWidth(360);
    _updateChip->setStyleSheet(QStringLiteral("QWidget#updateChip { background: #FFFFFF; border-radius: 14px; }"));
    QColor tint(0xFE3001);
    tint.setAlphaF(0.25);
    elevate(_updateChip, tint);
    auto *row = new QHBoxLayout(_updateChip);
    row->setContentsMargins(14, 12, 6, 12);
    row->setSpacing(12);
    auto *circle = new QLabel(_updateChip);
    circle->setFixedSize(36, 36);
    circle->setAlignment(Qt::AlignCenter);
    circle->setFont(MaterialGlyph::font(20));
    circle->setText(QStringLiteral("system_update"));
    circle->setStyleSheet(QStringLiteral("background: rgba(254,48,1,0.12); color: #FE3001; border-radius: 18px;"));
    row->addWidget(circle);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    _title = new QLabel(_updateChip);
    _title->setObjectName(QStringLiteral("updateChipTitle"));
    _title->setStyleSheet(QStringLiteral("color: #1E293B; font-size: 13px; font-weight: bold;"));
    _subtitle = new QLabel(_updateChip);
    _subtitle->setObjectName(QStringLiteral("updateChipSubtitle"));
    _subtitle->setStyleSheet(QStringLiteral("color: #64748B; font-size: 12px;"));
    lines->addWidget(_title);
    lines->addWidget(_subtitle);
    row->addLayout(lines, 1);
    _close = new QToolButton(_updateChip);
    _close->setObjectName(QStringLiteral("updateChipClose"));
    _close->setIcon(MaterialGlyph::icon(QStringLiteral("close"), 18, QColor(0x94A3B8)));
    _close->setIconSize(QSize(18, 18));
    _close->setAutoRaise(true);
    _close->setToolTip(QStringLiteral("Dismiss"));
    _close->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 14px; padding: 5px; }"
                                         " QToolButton:hover { background: #F1F5F9; }"));
    connect(_close, &QToolButton::clicked, this, [this] {
        if (_provider)
            _provider->dismissChip();
    });
    row->addWidget(_close, 0, Qt::AlignVCenter);
    _updateChip->installEventFilter(this);

    _downloadingChip = new QWidget(this);
    _downloadingChip->setObjectName(QStringLiteral("downloadingChip"));
    _downloadingChip->setAttribute(Qt::WA_StyledBackground);
    _downloadingChip->setFixedWidth(280);
    _downloadingChip->setStyleSheet(QStringLiteral("QWidget#downloadingChip { background: #FFFFFF; border: 1px solid #E2E8F0; border-radius: 14px; }"));
    elevate(_downloadingChip, QColor(0, 0, 0, 50));
    auto *column = new QVBoxLayout(_downloadingChip);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    _downloadingText = new QLabel(_downloadingChip);
    _downloadingText->setObjectName(QStringLiteral("downloadingChipText"));
    _downloadingText->setStyleSheet(QStringLiteral("color: #1E293B; font-size: 13px; font-weight: 600;"));
    _bar = new QProgressBar(_downloadingChip);
    _bar->setObjectName(QStringLiteral("downloadingChipBar"));
    _bar->setTextVisible(false);
    _bar->setFixedHeight(4);
    _bar->setStyleSheet(QStringLiteral("QProgressBar { background: #E2E8F0; border: none; border-radius: 2px; }"
                                       " QProgressBar::chunk { background: #FE3001; border-radius: 2px; }"));
    column->addWidget(_downloadingText);
    column->addWidget(_bar);

    if (_provider)
        connect(_provider, &UpdateProvider::changed, this, &UpdateReadyOverlay::refresh);
    refresh();
}

int UpdateReadyOverlay::percentOf(double progress)
{
    if (std::isnan(progress))
        return 0;
    return int(std::lround(std::clamp(progress * 100.0, 0.0, 100.0)));
}

void UpdateReadyOverlay::refresh()
{
    const bool offer = _provider && _provider->showBottomChip() && _provider->latestUpdate().has_value();
    const bool downloading = _provider && _provider->isDownloading();
    if (offer) {
        const AppUpdateInfo &info = *_provider->latestUpdate();
        _title->setText(QStringLiteral("Update available — ") + info.displayLabel());
        _subtitle->setText(info.fileSize && !info.fileSize->isEmpty()
                               ? QStringLiteral("Tap to install (") + *info.fileSize + QLatin1Char(')')
                               : QStringLiteral("Tap to download and install"));
    }
    if (downloading) {
        const double progress = _provider->downloadProgress();
        _downloadingText->setText(QStringLiteral("Downloading update… ") + QString::number(percentOf(progress))
                                  + QLatin1Char('%'));
        // No announced size: the bar runs without a known end.
        if (progress <= 0) {
            _bar->setRange(0, 0);
        } else {
            _bar->setRange(0, 1000);
            _bar->setValue(int(std::lround(std::clamp(progress, 0.0, 1.0) * 1000)));
        }
    }
    _updateChip->setVisible(offer);
    _downloadingChip->setVisible(downloading);
    place();
}

void UpdateReadyOverlay::place()
{
    if (_child)
        _child->setGeometry(rect());
    for (QWidget *chip : {_updateChip, _downloadingChip}) {
        if (chip->isHidden())
            continue;
        chip->adjustSize();
        const QSize s = chip->size();
        chip->move(60, height() - 24 - s.height());
        chip->raise();
    }
}

void UpdateReadyOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool UpdateReadyOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _updateChip && event->type() == QEvent::MouseButtonRelease && _provider) {
        const auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton && _updateChip->rect().contains(me->position().toPoint())) {
            // Failures are shown by the dialogs' message bar; the task runs on by itself.
            auto started = UpdateDialogs::downloadAndInstall(*_provider, this, _effects);
            return true;
        }
    }
    return false;
}

} // namespace orvanta
