#include "widgets/dashboard/today_follow_up_widget.h"

#include "providers/dashboard_home_source.h"
#include "theme/app_tokens.h"
#include "widgets/common/busy_spinner.h"
#include "widgets/common/material_glyph.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace orvanta {

namespace {
// One line, cut with an ellipsis when it does not fit.
class ElidedLabel : public QLabel
{
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(foregroundRole()));
        p.setFont(font());
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
        p.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
};

QColor faded(const QColor &c, double alpha)
{
    QColor out = c;
    out.setAlphaF(alpha);
    return out;
}
} // namespace

TodayFollowUpWidget::TodayFollowUpWidget(DashboardHomeSource *source, QWidget *parent) : QFrame(parent), _source(source)
{
    Q_ASSERT_X(_source, "TodayFollowUpWidget", "the follow-ups come from the home source");
    setObjectName(QStringLiteral("todayFollowUpCard"));
    const AppTokens tokens = AppTokensX::tokens(this);
    setStyleSheet(QStringLiteral("QFrame#todayFollowUpCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(tokens.surface.name(), faded(tokens.border, 0.6).name(QColor::HexArgb)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(MaterialGlyph::label(QStringLiteral("event_repeat"), 20, tokens.primary, this));
    auto *title = new QLabel(QStringLiteral("আজকের ফলো-আপ / Today's Follow-Ups"), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px; color: %1; border: none;").arg(tokens.ink.name()));
    header->addWidget(title);
    header->addStretch();
    _badge = new QLabel(this);
    _badge->setObjectName(QStringLiteral("followUpBadge"));
    _badge->setAlignment(Qt::AlignCenter);
    _badge->setMinimumWidth(22);
    _badge->setStyleSheet(QStringLiteral("background: %1; color: #FFFFFF; font-weight: bold; border: none; border-radius: 10px; padding: 2px 7px;")
                              .arg(tokens.danger.name()));
    _badge->hide();
    header->addWidget(_badge);
    column->addLayout(header);

    _spinner = new BusySpinner(20, 2, tokens.primary, this);
    _spinner->setObjectName(QStringLiteral("followUpSpinner"));
    column->addWidget(_spinner, 0, Qt::AlignHCenter);
    _empty = new QLabel(QStringLiteral("No follow-ups today"), this);
    _empty->setObjectName(QStringLiteral("followUpEmpty"));
    _empty->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(faded(tokens.ink, 0.5).name(QColor::HexArgb)));
    _empty->hide();
    column->addWidget(_empty);
    _entries = new QWidget(this);
    _entriesLayout = new QVBoxLayout(_entries);
    _entriesLayout->setContentsMargins(0, 0, 0, 0);
    _entriesLayout->setSpacing(8);
    _entries->hide();
    column->addWidget(_entries);

    auto *footer = new QHBoxLayout;
    footer->addStretch();
    auto *viewAll = new QPushButton(QStringLiteral("View All"), this);
    viewAll->setObjectName(QStringLiteral("followUpViewAll"));
    viewAll->setFlat(true);
    viewAll->setCursor(Qt::PointingHandCursor);
    viewAll->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; font-weight: 600; padding: 4px 8px; }")
                               .arg(tokens.primary.name()));
    connect(viewAll, &QPushButton::clicked, this, &TodayFollowUpWidget::viewAllRequested);
    footer->addWidget(viewAll);
    column->addLayout(footer);

    // Started without waiting; load() catches its own failures.
    auto started = load();
}

QString TodayFollowUpWidget::dueLabel(const QDate &today, const QDate &due)
{
    const qint64 days = today.daysTo(due);
    if (days == 0)
        return QStringLiteral("Today");
    if (days == 1)
        return QStringLiteral("Tomorrow");
    return QStringLiteral("In ") + QString::number(days) + QStringLiteral(" days");
}

QList<FollowUpItem> TodayFollowUpWidget::shownEntries(const QMap<QString, QList<FollowUpItem>> &grouped)
{
    QList<FollowUpItem> out = grouped.value(QStringLiteral("today")) + grouped.value(QStringLiteral("this_week"));
    return out.mid(0, 3);
}

QCoro::Task<void> TodayFollowUpWidget::load()
{
    QPointer<TodayFollowUpWidget> self(this);
    QMap<QString, QList<FollowUpItem>> grouped;
    try {
        auto query = _source->groupedFollowUps();
        grouped = co_await query;
    } catch (const std::exception &e) {
        qWarning().noquote() << "TodayFollowUpWidget.load error: " + QString::fromUtf8(e.what());
        grouped.clear();
    }
    if (!self)
        co_return;
    showEntries(grouped);
}

void TodayFollowUpWidget::showEntries(const QMap<QString, QList<FollowUpItem>> &grouped)
{
    const AppTokens tokens = AppTokensX::tokens(this);
    _spinner->hide();
    const int todayCount = grouped.value(QStringLiteral("today")).size();
    _badge->setVisible(todayCount > 0);
    _badge->setText(QString::number(todayCount));

    const QList<FollowUpItem> entries = shownEntries(grouped);
    _empty->setVisible(entries.isEmpty());
    _entries->setVisible(!entries.isEmpty());
    const QDate today = _source->now().toLocalTime().date();
    for (const FollowUpItem &item : entries) {
        auto *row = new QWidget(_entries);
        row->setObjectName(QStringLiteral("followUpEntry"));
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto *text = new QVBoxLayout;
        text->setSpacing(2);
        auto *name = new ElidedLabel(item.patientName, row);
        name->setObjectName(QStringLiteral("followUpName"));
        name->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600; color: %1; border: none;").arg(tokens.ink.name()));
        text->addWidget(name);
        if (!item.instructions.isEmpty()) {
            auto *line = new ElidedLabel(item.instructions.first(), row);
            line->setObjectName(QStringLiteral("followUpInstruction"));
            line->setStyleSheet(QStringLiteral("font-size: 12px; color: %1; border: none;")
                                    .arg(faded(tokens.ink, 0.55).name(QColor::HexArgb)));
            text->addWidget(line);
        }
        rowLayout->addLayout(text, 1);
        const QString label = dueLabel(today, item.followUpDate.toLocalTime().date());
        auto *due = new QLabel(label, row);
        due->setObjectName(QStringLiteral("followUpDue"));
        const QColor colour = label == QStringLiteral("Today") ? tokens.danger : tokens.primary;
        due->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 600; color: %1; border: none;").arg(colour.name()));
        rowLayout->addWidget(due, 0, Qt::AlignVCenter);
        _entriesLayout->addWidget(row);
    }
    _loaded = true;
    Q_EMIT loaded();
}

} // namespace orvanta
