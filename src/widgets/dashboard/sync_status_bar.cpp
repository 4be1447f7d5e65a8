#include "widgets/dashboard/sync_status_bar.h"

#include "providers/sync_provider.h"
#include "theme/app_tokens.h"
#include "widgets/common/busy_spinner.h"
#include "widgets/common/material_glyph.h"

#include <QHBoxLayout>
#include <QLabel>

namespace orvanta {

namespace {
QString colourStyle(const QColor &c)
{
    return QStringLiteral("color: %1; font-size: 12px;").arg(c.name());
}
} // namespace

SyncStatusBar::SyncStatusBar(SyncProvider *provider, QWidget *parent)
    : QWidget(parent), _provider(provider)
{
    setObjectName(QStringLiteral("syncStatusBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 4, 16, 4);
    row->setSpacing(6);
    const AppTokens tokens = AppTokensX::tokens(this);
    _sign = MaterialGlyph::label(QStringLiteral("cloud_done"), 14, tokens.primary, this);
    _sign->setObjectName(QStringLiteral("syncStatusSign"));
    _spinner = new BusySpinner(14, 2, tokens.primary, this);
    _spinner->setObjectName(QStringLiteral("syncStatusSpinner"));
    _text = new QLabel(this);
    _text->setObjectName(QStringLiteral("syncStatusText"));
    _last = new QLabel(this);
    _last->setObjectName(QStringLiteral("syncStatusLast"));
    _pending = new QLabel(this);
    _pending->setObjectName(QStringLiteral("syncStatusPending"));
    row->addWidget(_sign);
    row->addWidget(_spinner);
    row->addWidget(_text);
    row->addWidget(_last);
    row->addWidget(_pending);
    row->addStretch();
    if (_provider)
        connect(_provider, &SyncProvider::changed, this, &SyncStatusBar::refresh);
    refresh();
}

QString SyncStatusBar::formatTime(const QTime &time)
{
    const int h = time.hour();
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    return QString::number(h12) + QLatin1Char(':') + QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'))
           + (h < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

void SyncStatusBar::refresh()
{
    const AppTokens tokens = AppTokensX::tokens(this);
    const SyncStatus status = _provider ? _provider->status() : SyncStatus::idle;
    QString glyph;
    QColor colour = tokens.primary;
    QString text;
    switch (status) {
    case SyncStatus::syncing:
        text = QStringLiteral("সিঙ্ক হচ্ছে...");
        break;
    case SyncStatus::offline:
        glyph = QStringLiteral("cloud_off");
        colour = tokens.accent;
        text = QStringLiteral("অফলাইন");
        break;
    case SyncStatus::error:
        glyph = QStringLiteral("sync_problem");
        colour = tokens.danger;
        text = QStringLiteral("সিঙ্ক ত্রুটি");
        break;
    case SyncStatus::idle:
    case SyncStatus::success:
        glyph = QStringLiteral("cloud_done");
        text = QStringLiteral("সিঙ্ক সম্পন্ন");
        break;
    }
    const bool syncing = status == SyncStatus::syncing;
    _spinner->setVisible(syncing);
    _sign->setVisible(!syncing);
    if (!syncing)
        MaterialGlyph::set(_sign, glyph, 14, colour);
    _text->setText(text);
    _text->setStyleSheet(colourStyle(tokens.ink));

    const auto last = _provider ? _provider->lastSyncTime() : std::nullopt;
    _last->setVisible(last.has_value());
    if (last) {
        _last->setText(QStringLiteral("শেষ: ") + formatTime(last->toLocalTime().time()));
        _last->setStyleSheet(colourStyle(tokens.inkMuted));
    }
    const int pending = _provider ? _provider->pendingCount() : 0;
    _pending->setVisible(pending > 0);
    if (pending > 0) {
        _pending->setText(QStringLiteral("· ") + QString::number(pending) + QStringLiteral(" বাকি"));
        _pending->setStyleSheet(colourStyle(tokens.accent));
    }
}

} // namespace orvanta
