#include "screens/dashboard/dashboard_pushed_page.h"

#include "widgets/common/brightness_watcher.h"
#include "widgets/common/chrome_colors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

DashboardPushedPage::DashboardPushedPage(const QString &title,
                                         const std::function<QWidget *(QWidget *parent)> &makeBody, QWidget *host,
                                         double scale)
    : QWidget(host), _scale(scale)
{
    Q_ASSERT_X(host, "DashboardPushedPage", "the page covers its host");
    setObjectName(QStringLiteral("dashboardPushedPage"));
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildBar(title));
    column->addWidget(makeBody(this), 1);
    _applyLook();
    new BrightnessWatcher(this, [this] { _applyLook(); });
    host->installEventFilter(this);
    setGeometry(host->rect());
    show();
    raise();
}

QWidget *DashboardPushedPage::_buildBar(const QString &title)
{
    _bar = new QWidget(this);
    _bar->setObjectName(QStringLiteral("dashboardPushedBar"));
    _bar->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(_bar);
    _back = new QPushButton(QStringLiteral("arrow_back"), _bar);
    _back->setObjectName(QStringLiteral("dashboardPushedBack"));
    _back->setCursor(Qt::PointingHandCursor);
    _title = new QLabel(title, _bar);
    _title->setObjectName(QStringLiteral("dashboardPushedTitle"));
    row->addWidget(_back);
    row->addWidget(_title, 1);
    connect(_back, &QPushButton::clicked, this, [this] {
        hide();
        deleteLater();
    });
    return _bar;
}

void DashboardPushedPage::setUiScale(double scale)
{
    if (qFuzzyCompare(scale, _scale))
        return;
    _scale = scale;
    _applyLook();
}

void DashboardPushedPage::_applyLook()
{
    const ChromeColors c = ChromeColors::of(parentWidget());
    const auto px = [this](double v) { return scaledPx(v, _scale); };
    setStyleSheet(QStringLiteral("QWidget#dashboardPushedPage { background: %1; }")
                      .arg(cssColor(AppTokensX::tokens(parentWidget()).background)));
    _bar->setFixedHeight(px(52));
    _bar->setStyleSheet(QStringLiteral("QWidget#dashboardPushedBar { background: %1; border-bottom: 1px solid %2; }")
                            .arg(cssColor(c.surface), cssColor(c.border)));
    _bar->layout()->setContentsMargins(px(8), 0, px(12), 0);
    QFont glyphs(QStringLiteral("Material Icons"));
    glyphs.setPixelSize(px(22));
    _back->setFont(glyphs);
    _back->setFixedSize(px(36), px(36));
    _back->setStyleSheet(
        QStringLiteral("QPushButton { font-family: 'Material Icons'; font-weight: 400; font-size: %1px; "
                       "color: %2; background: transparent; border: none; padding: 0; }")
            .arg(px(22))
            .arg(cssColor(c.ink)));
    _title->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: 700; color: %2; background: transparent;")
                              .arg(px(16))
                              .arg(cssColor(c.ink)));
}

bool DashboardPushedPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace orvanta
