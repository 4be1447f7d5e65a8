#include "widgets/medicine_search/selected_medicine_drag_row.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace orvanta {

SelectedMedicineDragRow::SelectedMedicineDragRow(QString itemId, QString dragLabel, MoveHandler onMove,
                                                 QWidget *editor, QWidget *parent)
    : QWidget(parent), _itemId(std::move(itemId)), _dragLabel(std::move(dragLabel)), _onMove(std::move(onMove)),
      _editor(editor)
{
    setObjectName(QStringLiteral("selected_drag_") + _itemId);
    setAcceptDrops(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(4);
    _grip = new QLabel(QStringLiteral("⋮⋮"), this);
    _grip->setToolTip(tr("Drag to reorder"));
    _grip->setCursor(Qt::OpenHandCursor);
    _grip->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    _grip->setFixedWidth(14);
    row->addWidget(_grip);
    editor->setParent(this);
    row->addWidget(editor, 1);
}

void SelectedMedicineDragRow::mousePressEvent(QMouseEvent *event)
{
    _pressAt = event->pos();
    QWidget::mousePressEvent(event);
}

void SelectedMedicineDragRow::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !_grip->geometry().contains(_pressAt)
        || (event->pos() - _pressAt).manhattanLength() < QApplication::startDragDistance()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    auto *mime = new QMimeData;
    mime->setData(kMimeType, _itemId.toUtf8());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    QLabel card(_dragLabel);
    card.setFixedWidth(360);
    card.setStyleSheet(QStringLiteral("background: white; color: #0F172A; border: 1px solid #93C5FD;"
                                      " border-radius: 8px; padding: 8px;"));
    card.adjustSize();
    drag->setPixmap(card.grab());
    auto *fade = new QGraphicsOpacityEffect(_editor);
    fade->setOpacity(0.35);
    _editor->setGraphicsEffect(fade);
    QPointer<QWidget> editor(_editor);
    drag->exec(Qt::MoveAction);
    if (editor)
        editor->setGraphicsEffect(nullptr);
}

void SelectedMedicineDragRow::dragEnterEvent(QDragEnterEvent *event)
{
    const QString dragged = QString::fromUtf8(event->mimeData()->data(kMimeType));
    if (dragged.isEmpty() || dragged == _itemId) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDropAfter(isLowerHalf(event->position().toPoint()));
}

void SelectedMedicineDragRow::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
    setDropAfter(isLowerHalf(event->position().toPoint()));
}

void SelectedMedicineDragRow::dragLeaveEvent(QDragLeaveEvent *)
{
    setDropAfter(std::nullopt);
}

void SelectedMedicineDragRow::dropEvent(QDropEvent *event)
{
    dropAt(QString::fromUtf8(event->mimeData()->data(kMimeType)), event->position().toPoint());
    event->acceptProposedAction();
}

void SelectedMedicineDragRow::dropAt(const QString &draggedId, const QPoint &point)
{
    if (draggedId.isEmpty() || draggedId == _itemId)
        return;
    const bool after = _dropAfter.value_or(isLowerHalf(point));
    setDropAfter(std::nullopt);
    if (_onMove)
        _onMove(draggedId, _itemId, after);
}

void SelectedMedicineDragRow::setDropAfter(std::optional<bool> after)
{
    if (_dropAfter == after)
        return;
    _dropAfter = after;
    update();
}

void SelectedMedicineDragRow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!_dropAfter)
        return;
    QPainter p(this);
    p.fillRect(QRect(0, *_dropAfter ? height() - 2 : 0, width(), 2), QColor(0xFF2563EB));
}

} // namespace orvanta
