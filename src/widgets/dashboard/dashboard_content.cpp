#include "widgets/dashboard/dashboard_content.h"

#include "providers/dashboard_home_source.h"
#include "theme/app_tokens.h"
#include "widgets/ai/vantrel_status_indicator.h"
#include "widgets/appointment/today_follow_up_screen.h"
#include "widgets/common/material_glyph.h"
#include "widgets/dashboard/dashboard_overview_panel.h"
#include "widgets/dashboard/dashboard_stats_widget.h"
#include "widgets/dashboard/sync_status_bar.h"
#include "widgets/dashboard/today_follow_up_widget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {
const QString kFilledButton = QStringLiteral(
    "QPushButton { background: #FE3001; color: #FFFFFF; border: none; border-radius: 6px; font-size: 14px;"
    " font-weight: 600; padding: 10px 16px; }"
    " QPushButton:hover { background: #E52B00; }");

QPushButton *filledButton(const QString &objectName, const QString &text, const QString &glyph, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    if (!glyph.isEmpty()) {
        b->setIcon(MaterialGlyph::icon(glyph, 18, Qt::white));
        b->setIconSize(QSize(18, 18));
    }
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(kFilledButton);
    return b;
}

// Keeps the follow-up page the size of the window it covers.
class CoverFilter : public QObject
{
public:
    CoverFilter(QWidget *cover, QObject *parent) : QObject(parent), _cover(cover) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && _cover)
            _cover->setGeometry(static_cast<QWidget *>(watched)->rect());
        return false;
    }

private:
    QPointer<QWidget> _cover;
};

// The search box and the three buttons above the figures; none has an action yet.
QHBoxLayout *topRow(QWidget *page)
{
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    auto *search = new QLineEdit(page);
    search->setObjectName(QStringLiteral("dashboardSearchBox"));
    search->setFixedSize(300, 45);
    search->setPlaceholderText(QStringLiteral("Search By Name Or Category"));
    search->addAction(MaterialGlyph::icon(QStringLiteral("search"), 20, QColor(0x64748B)), QLineEdit::LeadingPosition);
    search->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFFF; border: 1px solid #E2E8F0; border-radius: "
                                         "8px; padding: 0 8px; color: #1E293B; }"));
    top->addWidget(search);
    top->addStretch();
    top->addWidget(
        filledButton(QStringLiteral("dashboardAddRxButton"), QStringLiteral("Add RX"), QStringLiteral("add"), page));
    top->addWidget(filledButton(QStringLiteral("dashboardGetAppointmentButton"), QStringLiteral("Get Appointment"),
                                QStringLiteral("calendar_today"), page));
    top->addWidget(filledButton(QStringLiteral("dashboardAddPatientButton"), QStringLiteral("Add Patient"),
                                QStringLiteral("person_add"), page));
    return top;
}

QHBoxLayout *taskHeading(QWidget *page)
{
    auto *taskRow = new QHBoxLayout;
    auto *taskTitle = new QLabel(QStringLiteral("TodaysTask"), page);
    taskTitle->setStyleSheet(QStringLiteral("color: #1E293B; font-size: 20px; font-weight: bold;"));
    taskRow->addWidget(taskTitle);
    taskRow->addStretch();
    taskRow->addWidget(
        filledButton(QStringLiteral("dashboardViewMoreButton"), QStringLiteral("View More"), QString(), page));
    return taskRow;
}
} // namespace

DashboardContent::DashboardContent(SyncProvider *syncProvider, DashboardHomeSource *source, QWidget *parent)
    : QScrollArea(parent), _source(source)
{
    Q_ASSERT_X(source, "DashboardContent", "every figure comes from the home source");
    setObjectName(QStringLiteral("dashboardContent"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    const AppTokens tokens = AppTokensX::tokens(this);

    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("dashboardPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("QWidget#dashboardPage { background: %1; }").arg(tokens.background.name()));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(30, 30, 30, 30);
    column->setSpacing(0);

    _statusBar = new SyncStatusBar(syncProvider, page);
    column->addWidget(_statusBar);
    column->addWidget(new VantrelStatusIndicator(*source, page));
    column->addSpacing(8);

    column->addLayout(topRow(page));
    column->addSpacing(30);

    auto *title = new QLabel(QStringLiteral("Dashboard"), page);
    title->setObjectName(QStringLiteral("dashboardTitle"));
    title->setStyleSheet(QStringLiteral("color: #1E293B; font-size: 24px; font-weight: bold;"));
    column->addWidget(title);
    column->addSpacing(24);

    _stats = new DashboardStatsWidget(syncProvider, source, page);
    column->addWidget(_stats);
    column->addSpacing(24);

    _followUps = new TodayFollowUpWidget(source, page);
    connect(_followUps, &TodayFollowUpWidget::viewAllRequested, this, &DashboardContent::openFollowUpList);
    column->addWidget(_followUps);
    column->addSpacing(30);

    column->addLayout(taskHeading(page));
    column->addSpacing(20);

    _overview = new DashboardOverviewPanel(DashboardOverview::load(*source), page);
    column->addWidget(_overview);
    column->addStretch();

    setWidget(page);
}

DashboardContent::~DashboardContent() = default;

void DashboardContent::openFollowUpList()
{
    QWidget *host = window();
    auto *screen = new TodayFollowUpScreen(*_source, host);
    screen->setGeometry(host->rect());
    host->installEventFilter(new CoverFilter(screen, screen));
    connect(screen, &TodayFollowUpScreen::backRequested, screen, &QObject::deleteLater);
    screen->show();
    screen->raise();
    Q_EMIT followUpListOpened();
}

} // namespace orvanta
