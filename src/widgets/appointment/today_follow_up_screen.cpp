#include "widgets/appointment/today_follow_up_screen.h"

#include "providers/dashboard_home_source.h"
#include "theme/app_tokens.h"
#include "widgets/common/material_glyph.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace orvanta {

TodayFollowUpScreen::TodayFollowUpScreen(DashboardHomeSource &records, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("todayFollowUpScreen"));
    setAttribute(Qt::WA_StyledBackground);
    const AppTokens tokens = AppTokensX::tokens(this);
    setStyleSheet(QStringLiteral("QWidget#todayFollowUpScreen { background: %1; }").arg(tokens.background.name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    auto *back = new QPushButton(this);
    back->setObjectName(QStringLiteral("followUpScreenBack"));
    back->setIcon(MaterialGlyph::icon(QStringLiteral("arrow_back"), 22, tokens.ink));
    back->setFlat(true);
    back->setToolTip(QStringLiteral("Back"));
    back->setCursor(Qt::PointingHandCursor);
    connect(back, &QPushButton::clicked, this, &TodayFollowUpScreen::backRequested);
    auto *title = new QLabel(QStringLiteral("ফলো-আপ / Follow-Ups"), this);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: %1;").arg(tokens.ink.name()));
    header->addWidget(back);
    header->addWidget(title);
    header->addStretch();
    column->addLayout(header);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    _list = new QVBoxLayout(body);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(8);
    _list->addStretch();
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    auto started = load(records.groupedFollowUps());
}

QCoro::Task<void> TodayFollowUpScreen::load(QCoro::Task<QMap<QString, QList<FollowUpItem>>> query)
{
    QPointer<TodayFollowUpScreen> self(this);
    QMap<QString, QList<FollowUpItem>> grouped;
    try {
        grouped = co_await query;
    } catch (const std::exception &e) {
        qWarning().noquote() << "TodayFollowUpScreen.load error: " + QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    const AppTokens tokens = AppTokensX::tokens(this);
    const QList<std::pair<QString, QString>> sections{{QStringLiteral("today"), QStringLiteral("আজ / Today")},
                                                      {QStringLiteral("this_week"), QStringLiteral("এই সপ্তাহ / This Week")},
                                                      {QStringLiteral("this_month"), QStringLiteral("এই মাস / This Month")}};
    int at = 0;
    for (const auto &[key, label] : sections) {
        const QList<FollowUpItem> items = grouped.value(key);
        auto *heading = new QLabel(QStringLiteral("%1 (%2)").arg(label).arg(items.size()), this);
        heading->setObjectName(QStringLiteral("followUpSection"));
        heading->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold; color: %1; margin-top: 8px;").arg(tokens.ink.name()));
        _list->insertWidget(at++, heading);
        for (const FollowUpItem &item : items) {
            QString line = item.patientName + QStringLiteral(" — ")
                           + QLocale::c().toString(item.followUpDate.toLocalTime().date(), QStringLiteral("dd-MMM-yyyy"));
            if (!item.instructions.isEmpty())
                line += QStringLiteral(" · ") + item.instructions.first();
            auto *row = new QLabel(line, this);
            row->setObjectName(QStringLiteral("followUpRow"));
            row->setStyleSheet(QStringLiteral("font-size: 13px; color: %1; padding: 6px 10px; background: %2; border-radius: 6px;")
                                   .arg(tokens.ink.name(), tokens.surface.name()));
            _list->insertWidget(at++, row);
        }
    }
    _loaded = true;
}

} // namespace orvanta
