#include "widgets/dashboard/dashboard_overview_panel.h"

#include "theme/app_deco.h"
#include "widgets/dashboard/dashboard_charts.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orvanta {

namespace {
QFrame *whiteCard(const QString &objectName, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(objectName);
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: #FFFFFF; border: 1px solid #E2E8F0; border-radius: 12px; }"
                                       " QLabel { border: none; background: transparent; }")
                            .arg(objectName));
    applyShadow(card, {BoxShadow{QColor(0, 0, 0, qRound(255 * 0.03)), QPointF(0, 2), 8}});
    return card;
}

QLabel *emptyMessage(const QString &owner, const char *text, QWidget *parent)
{
    auto *label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(owner + QStringLiteral("EmptyMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMinimumHeight(80);
    label->setStyleSheet(QStringLiteral("color: #64748B; font-size: 13px;"));
    return label;
}

// The round avatar with a patient's initials.
class InitialsAvatar : public QWidget
{
public:
    InitialsAvatar(const QString &name, QWidget *parent) : QWidget(parent), _initials(initialsOf(name))
    {
        setFixedSize(36, 36);
    }
    static QString initialsOf(const QString &name)
    {
        QString out;
        for (const QString &part : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (out.size() == 2)
                break;
            if (part.at(0).isLetter())
                out += part.at(0).toUpper();
        }
        return out.isEmpty() ? QStringLiteral("?") : out;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFFE5DD));
        p.drawEllipse(rect());
        QFont f = font();
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0xFE3001));
        p.drawText(rect(), Qt::AlignCenter, _initials);
    }

private:
    QString _initials;
};

QColor statusColour(const QString &status)
{
    const QString s = status.toLower();
    if (s.startsWith(QStringLiteral("complete")))
        return QColor(0x10B981);
    if (s.startsWith(QStringLiteral("cancel")) || s.startsWith(QStringLiteral("no")))
        return QColor(0xEF4444);
    return QColor(0xF59E0B);
}

QWidget *taskTable(const DashboardOverview &o, QWidget *parent)
{
    const QString name = QStringLiteral("dashboardTaskTable");
    QFrame *card = whiteCard(name, parent);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 2);
    const QStringList headers{QStringLiteral("NAME"), QStringLiteral("PATIENT TYPE"), QStringLiteral("STATUS")};
    for (int c = 0; c < headers.size(); ++c) {
        auto *h = new QLabel(headers[c], card);
        h->setStyleSheet(QStringLiteral("color: #64748B; font-size: 13px; font-weight: bold;"));
        grid->addWidget(h, 0, c);
    }
    column->addLayout(grid);
    if (o.tasks.isEmpty()) {
        column->addWidget(emptyMessage(name, DashboardOverviewPanel::kNoTasks, card));
        column->addStretch();
        return card;
    }
    int r = 1;
    for (const DashboardTaskRow &row : o.tasks) {
        auto *who = new QWidget(card);
        who->setObjectName(QStringLiteral("dashboardTaskRow"));
        auto *whoLayout = new QHBoxLayout(who);
        whoLayout->setContentsMargins(0, 0, 0, 0);
        whoLayout->setSpacing(10);
        whoLayout->addWidget(new InitialsAvatar(row.name, who));
        auto *lines = new QVBoxLayout;
        lines->setSpacing(2);
        auto *nameLabel = new QLabel(row.name, who);
        nameLabel->setStyleSheet(QStringLiteral("color: #1E293B; font-size: 14px; font-weight: 600;"));
        auto *detail = new QLabel(row.detail, who);
        detail->setStyleSheet(QStringLiteral("color: #64748B; font-size: 12px;"));
        lines->addWidget(nameLabel);
        lines->addWidget(detail);
        whoLayout->addLayout(lines, 1);
        grid->addWidget(who, r, 0);
        auto *type = new QLabel(row.type, card);
        type->setStyleSheet(QStringLiteral("color: #475569; font-size: 13px;"));
        grid->addWidget(type, r, 1);
        auto *pill = new QLabel(row.status, card);
        const QColor c = statusColour(row.status);
        QColor tint = c;
        tint.setAlphaF(0.10);
        pill->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 3px 10px; font-size: 12px; font-weight: 600;")
                                .arg(c.name(), tint.name(QColor::HexArgb)));
        grid->addWidget(pill, r, 2, Qt::AlignLeft);
        ++r;
    }
    auto *footer = new QLabel(QStringLiteral("%1 of %2 appointments today").arg(o.tasks.size()).arg(o.totalTasks), card);
    footer->setObjectName(QStringLiteral("dashboardTaskFooter"));
    footer->setStyleSheet(QStringLiteral("color: #64748B; font-size: 13px;"));
    column->addWidget(footer);
    column->addStretch();
    return card;
}

QWidget *weeklyCard(const DashboardOverview &o, QWidget *parent)
{
    const QString name = QStringLiteral("dashboardWeeklyChart");
    QFrame *card = whiteCard(name, parent);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Total Patient Of This Week"), card);
    title->setStyleSheet(QStringLiteral("color: #1E293B; font-size: 16px; font-weight: bold;"));
    auto *sub = new QLabel(QStringLiteral("Overview Of Patient"), card);
    sub->setStyleSheet(QStringLiteral("color: #64748B; font-size: 13px;"));
    header->addWidget(title);
    header->addStretch();
    header->addWidget(sub);
    column->addLayout(header);
    if (!o.hasWeekData()) {
        column->addWidget(emptyMessage(name, DashboardOverviewPanel::kNoWeek, card));
        return card;
    }
    const QStringList days{QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"), QStringLiteral("Thu"),
                           QStringLiteral("Fri"), QStringLiteral("Sat"), QStringLiteral("Sun")};
    column->addWidget(new WeeklyBarChart(o.weekPatients, days, card));
    return card;
}

QWidget *donutCard(const QString &objectName, const QString &title, const QList<ChartDataItem> &slices,
                   const char *emptyText, QWidget *parent)
{
    QFrame *card = whiteCard(objectName, parent);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto *t = new QLabel(title, card);
    t->setStyleSheet(QStringLiteral("color: #1E293B; font-size: 14px; font-weight: bold;"));
    column->addWidget(t);
    if (slices.isEmpty()) {
        column->addWidget(emptyMessage(objectName, emptyText, card));
        column->addStretch();
        return card;
    }
    column->addWidget(new DonutChart(slices, card));
    for (const ChartDataItem &s : slices) {
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        auto *dot = new QLabel(card);
        dot->setFixedSize(12, 12);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(s.color.name()));
        auto *label = new QLabel(QStringLiteral("%1 (%2)").arg(s.label).arg(int(s.value)), card);
        label->setObjectName(QStringLiteral("donutLegend"));
        label->setStyleSheet(QStringLiteral("color: #475569; font-size: 12px;"));
        line->addWidget(dot);
        line->addWidget(label, 1);
        column->addLayout(line);
    }
    column->addStretch();
    return card;
}
} // namespace

DashboardOverviewPanel::DashboardOverviewPanel(const DashboardOverview &overview, QWidget *parent)
    : QWidget(parent), _overview(overview)
{
    setObjectName(QStringLiteral("dashboardOverview"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    row->addWidget(taskTable(_overview, this), 2, Qt::AlignTop);
    auto *side = new QVBoxLayout;
    side->setSpacing(16);
    side->addWidget(weeklyCard(_overview, this));
    auto *donuts = new QHBoxLayout;
    donuts->setSpacing(16);
    donuts->addWidget(donutCard(QStringLiteral("dashboardGenderChart"), QStringLiteral("Patient Gender"), _overview.gender,
                                kNoPatients, this));
    donuts->addWidget(donutCard(QStringLiteral("dashboardTypeChart"), QStringLiteral("Patient Type"), _overview.patientType,
                                kNoWeek, this));
    side->addLayout(donuts);
    side->addStretch();
    row->addLayout(side, 1);
}

} // namespace orvanta
