#include "screens/dashboard/dashboard_pushed_page.h"

#include "theme/app_tokens.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

DashboardPushedPage::DashboardPushedPage(const QString &title,
                                         const std::function<QWidget *(QWidget *parent)> &makeBody, QWidget *host)
    : QWidget(host)
{
    Q_ASSERT_X(host, "DashboardPushedPage", "the page covers its host");
    setObjectName(QStringLiteral("dashboardPushedPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#dashboardPushedPage { background: %1; }")
                      .arg(AppTokensX::tokens(host).background.name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildBar(title));
    column->addWidget(makeBody(this), 1);
    host->installEventFilter(this);
    setGeometry(host->rect());
    show();
    raise();
}

QWidget *DashboardPushedPage::_buildBar(const QString &title)
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("dashboardPushedBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(52);
    bar->setStyleSheet(
        QStringLiteral("QWidget#dashboardPushedBar { background: white; border-bottom: 1px solid #E2E8F0; }"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 12, 0);
    auto *back = new QPushButton(QStringLiteral("arrow_back"), bar);
    back->setObjectName(QStringLiteral("dashboardPushedBack"));
    QFont glyphs(QStringLiteral("Material Icons"));
    glyphs.setPixelSize(22);
    back->setFont(glyphs);
    back->setFixedSize(36, 36);
    back->setCursor(Qt::PointingHandCursor);
    back->setStyleSheet(
        QStringLiteral("QPushButton { font-family: 'Material Icons'; font-weight: 400; font-size: 22px; "
                       "color: #1E293B; background: transparent; border: none; padding: 0; }"));
    auto *label = new QLabel(title, bar);
    label->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700; color: #1E293B; background: transparent;"));
    row->addWidget(back);
    row->addWidget(label, 1);
    connect(back, &QPushButton::clicked, this, [this] {
        hide();
        deleteLater();
    });
    return bar;
}

bool DashboardPushedPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace orvanta
