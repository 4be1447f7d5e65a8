#include "widgets/prescription/workspace_side_drawer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace orvanta {

namespace {
const QColor kBarrier = QColor::fromRgba(0x8A000000);
}

WorkspaceSideDrawer::WorkspaceSideDrawer(QWidget *window, const QString &barrierLabel, QWidget *content)
    : QWidget(window), _content(content)
{
    setObjectName(QStringLiteral("workspaceSideDrawer"));
    setAccessibleName(barrierLabel);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(window->rect());
    content->setParent(this);
    content->setAutoFillBackground(true);
    window->installEventFilter(this);
}

WorkspaceSideDrawer *WorkspaceSideDrawer::open(QWidget *host, const QString &barrierLabel, QWidget *content,
                                               std::chrono::milliseconds transition)
{
    Q_ASSERT_X(host && content, "WorkspaceSideDrawer::open", "a drawer needs a host and content");
    QWidget *window = host->window();
    auto *drawer = new WorkspaceSideDrawer(window, barrierLabel, content);
    const QRect place = drawer->_contentRect();
    content->setGeometry(place.translated(place.width(), 0));
    drawer->show();
    drawer->raise();
    content->show();
    drawer->setFocus();
    auto *slide = new QPropertyAnimation(content, "pos", content);
    slide->setDuration(int(transition.count()));
    slide->setStartValue(place.topLeft() + QPoint(place.width(), 0));
    slide->setEndValue(place.topLeft());
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    return drawer;
}

bool WorkspaceSideDrawer::dismissFrom(QWidget *inside)
{
    for (QWidget *w = inside; w; w = w->parentWidget()) {
        if (auto *drawer = qobject_cast<WorkspaceSideDrawer *>(w)) {
            drawer->dismiss();
            return true;
        }
    }
    return false;
}

void WorkspaceSideDrawer::dismiss()
{
    if (_closed)
        return;
    _closed = true;
    hide();
    Q_EMIT closed();
    deleteLater();
}

// As wide as the content asks, never wider than the window.
QRect WorkspaceSideDrawer::_contentRect() const
{
    const int wanted = _content ? std::max(_content->sizeHint().width(), _content->minimumWidth()) : 0;
    const int w = std::min(std::max(wanted, 360), width());
    return QRect(width() - w, 0, w, height());
}

void WorkspaceSideDrawer::paintEvent(QPaintEvent *) { QPainter(this).fillRect(rect(), kBarrier); }

void WorkspaceSideDrawer::mousePressEvent(QMouseEvent *event)
{
    if (!_content || !_content->geometry().contains(event->position().toPoint()))
        dismiss();
}

void WorkspaceSideDrawer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool WorkspaceSideDrawer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        if (_content)
            _content->setGeometry(_contentRect());
    }
    return false;
}

} // namespace orvanta
