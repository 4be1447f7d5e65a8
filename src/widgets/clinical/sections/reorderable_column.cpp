#include "widgets/clinical/sections/reorderable_column.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace orvanta {

namespace {
const char *const kMime = "application/x-orvanta-clinical-row";
}

ReorderableColumn::ReorderableColumn(std::function<void(int, int)> onMove, QWidget *parent)
    : QWidget(parent), _onMove(std::move(onMove))
{
    setObjectName(QStringLiteral("reorderableColumn"));
    setAcceptDrops(true);
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(2);
}

void ReorderableColumn::addRow(QWidget *row)
{
    row->installEventFilter(this);
    row->setProperty("reorderable", true);
    _layout->addWidget(row);
}

int ReorderableColumn::count() const { return _layout->count(); }

int ReorderableColumn::gapAt(int y) const
{
    for (int i = 0; i < _layout->count(); ++i) {
        const QRect r = _layout->itemAt(i)->geometry();
        if (y < r.center().y())
            return i;
    }
    return _layout->count();
}

bool ReorderableColumn::eventFilter(QObject *watched, QEvent *event)
{
    auto *row = qobject_cast<QWidget *>(watched);
    if (!row)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto *e = static_cast<QMouseEvent *>(event);
        _pressed = _layout->indexOf(row);
        _pressAt = e->position().toPoint();
    } else if (event->type() == QEvent::MouseMove && _pressed >= 0) {
        auto *e = static_cast<QMouseEvent *>(event);
        if ((e->buttons() & Qt::LeftButton)
            && (e->position().toPoint() - _pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            const int from = _pressed;
            _pressed = -1;
            auto *drag = new QDrag(row);
            auto *mime = new QMimeData;
            mime->setData(QString::fromLatin1(kMime), QByteArray::number(from));
            drag->setMimeData(mime);
            drag->setPixmap(row->grab());
            drag->setHotSpot(_pressAt);
            drag->exec(Qt::MoveAction);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        _pressed = -1;
    }
    return false;
}

void ReorderableColumn::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(kMime)))
        event->acceptProposedAction();
}

void ReorderableColumn::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(kMime)))
        event->acceptProposedAction();
}

void ReorderableColumn::dropEvent(QDropEvent *event)
{
    bool ok = false;
    const int from = event->mimeData()->data(QString::fromLatin1(kMime)).toInt(&ok);
    if (!ok)
        return;
    event->acceptProposedAction();
    const int to = gapAt(event->position().toPoint().y());
    // The rows are rebuilt by the move: report it once the drop has finished.
    QPointer<ReorderableColumn> self(this);
    auto onMove = _onMove;
    QMetaObject::invokeMethod(
        this,
        [self, onMove, from, to] {
            if (self && onMove && from != to && from + 1 != to)
                onMove(from, to);
        },
        Qt::QueuedConnection);
}

} // namespace orvanta
