#include "screens/auth/first_paint_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace orvanta::authui {

namespace {

// Watches every event only until the first paint under its root: a short-lived filter.
class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QWidget *root, std::function<void()> done) : QObject(root), _root(root), _done(std::move(done))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FirstPaintWatch() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (_fired || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (widget != _root && !_root->isAncestorOf(widget))
            return false;
        _fired = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // After the frame this paint belongs to has been drawn.
        QTimer::singleShot(0, _root, [done = std::move(_done)] { done(); });
        deleteLater();
        return false;
    }

private:
    QWidget *_root;
    std::function<void()> _done;
    bool _fired = false;
};

} // namespace

void onFirstPaint(QWidget *root, std::function<void()> done) { new FirstPaintWatch(root, std::move(done)); }

} // namespace orvanta::authui
