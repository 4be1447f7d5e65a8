#include "widgets/dashboard/dashboard_stats_widget.h"

#include "providers/dashboard_home_source.h"
#include "providers/sync_provider.h"
#include "theme/app_deco.h"
#include "theme/app_tokens.h"
#include "widgets/common/material_glyph.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <exception>

namespace orvanta {

namespace {
struct CardSpec
{
    const char *objectName;
    QString label;
    QColor accent;
    const char *glyph;
};

const QString kDash = QStringLiteral("—");
} // namespace

DashboardStatsWidget::DashboardStatsWidget(SyncProvider *provider, DashboardHomeSource *source, QWidget *parent)
    : QWidget(parent), _provider(provider), _source(source)
{
    Q_ASSERT_X(_source, "DashboardStatsWidget", "the figures come from the home source");
    setObjectName(QStringLiteral("dashboardStats"));
    const AppTokens tokens = AppTokensX::tokens(this);
    const std::array<CardSpec, 6> cards{{
        {"statPatients", QStringLiteral("মোট রোগী"), QColor(0x3B82F6), "people"},
        {"statTodayRx", QStringLiteral("আজকের প্রেসক্রিপশন"), QColor(0x10B981), "description"},
        {"statFollowUpsToday", QStringLiteral("ফলো-আপ আজ"), QColor(0x8B5CF6), "refresh"},
        {"statPendingSync", QStringLiteral("পেন্ডিং সিঙ্ক"), QColor(0xF59E0B), "pending"},
        {"statThisWeek", QStringLiteral("এই সপ্তাহে"), QColor(0x6366F1), "calendar_today"},
        {"statDoctor", QStringLiteral("ডাক্তার"), QColor(0xEF4444), "person"},
    }};

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const CardSpec &spec = cards[i];
        auto *card = new QFrame(this);
        card->setObjectName(QStringLiteral("statCard"));
        card->setStyleSheet(QStringLiteral("QFrame#statCard { background: %1; border: 1px solid #E2E8F0; border-radius: 12px; }")
                                .arg(tokens.surface.name()));
        applyShadow(card, {BoxShadow{QColor(0, 0, 0, qRound(255 * 0.03)), QPointF(0, 2), 8}});
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(12);
        auto *top = new QHBoxLayout;
        top->setSpacing(8);
        auto *label = new QLabel(spec.label, card);
        label->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; border: none; background: transparent;")
                                 .arg(tokens.inkMuted.name()));
        label->setWordWrap(true);
        auto *tile = new QFrame(card);
        tile->setFixedSize(36, 36);
        QColor tint = spec.accent;
        tint.setAlphaF(0.10);
        tile->setStyleSheet(QStringLiteral("background: %1; border: none; border-radius: 8px;").arg(tint.name(QColor::HexArgb)));
        auto *tileLayout = new QHBoxLayout(tile);
        tileLayout->setContentsMargins(8, 8, 8, 8);
        tileLayout->addWidget(MaterialGlyph::label(QString::fromLatin1(spec.glyph), 20, spec.accent, tile));
        top->addWidget(label, 1, Qt::AlignTop);
        top->addWidget(tile, 0, Qt::AlignTop);
        auto *figure = new QLabel(kDash, card);
        figure->setObjectName(QString::fromLatin1(spec.objectName));
        figure->setStyleSheet(QStringLiteral("color: %1; font-size: 28px; font-weight: bold; border: none; background: transparent;")
                                  .arg(tokens.ink.name()));
        column->addLayout(top);
        column->addWidget(figure);
        row->addWidget(card, 1);
        _figures[i] = figure;
    }
    // Started without waiting; _load catches and logs its own failures.
    auto started = _load();
}

QCoro::Task<void> DashboardStatsWidget::_load()
{
    QPointer<DashboardStatsWidget> self(this);
    int patients = 0, today = 0, week = 0, followUps = 0, pending = 0;
    bool failed = false;
    try {
        patients = int(_source->allPatients().size());
        today = _source->todaysPrescriptionCount();
        week = _source->weeklyPrescriptionCount();
        auto count = _source->followUpsTodayCount();
        followUps = co_await count;
        if (!self)
            co_return;
        pending = _provider ? _provider->pendingCount() : 0;
    } catch (const std::exception &e) {
        qWarning().noquote() << "DashboardStatsWidget._load error: " + QString::fromUtf8(e.what());
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        _patients = _todaysPrescriptions = _followUpsToday = _pendingSync = _weeklyPrescriptions = 0;
    } else {
        _patients = patients;
        _todaysPrescriptions = today;
        _weeklyPrescriptions = week;
        _followUpsToday = followUps;
        _pendingSync = pending;
    }
    _loaded = true;
    showFigures();
    Q_EMIT loaded();
}

void DashboardStatsWidget::showFigures()
{
    const std::array<int, 5> values{_patients, _todaysPrescriptions, _followUpsToday, _pendingSync, _weeklyPrescriptions};
    for (std::size_t i = 0; i < values.size(); ++i)
        _figures[i]->setText(QString::number(values[i]));
    // The doctor card has no figure of its own.
    _figures[5]->setText(kDash);
}

} // namespace orvanta
