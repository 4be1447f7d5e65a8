#pragma once
// A picked medicine's editor that can be dragged above or below another one. The drop marker
// (a blue line along the top or bottom edge) follows the pointer's half of the row; a drop
// reports the dragged id, this row's id and whether it goes after it. A row never accepts
// itself.

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace orvanta {

class SelectedMedicineDragRow : public QWidget
{
    Q_OBJECT
public:
    using MoveHandler = std::function<void(const QString &dragged, const QString &target, bool after)>;

    SelectedMedicineDragRow(QString itemId, QString dragLabel, MoveHandler onMove, QWidget *editor,
                            QWidget *parent = nullptr);

    const QString &itemId() const { return _itemId; }
    std::optional<bool> dropAfter() const { return _dropAfter; }
    // True when the point (in this row's coordinates) lies strictly below its middle.
    bool isLowerHalf(const QPoint &point) const { return point.y() > height() / 2; }
    // What a drop of `draggedId` at `point` does (the drag-and-drop events call it).
    void dropAt(const QString &draggedId, const QPoint &point);

    static inline const QString kMimeType = QStringLiteral("application/x-orvanta-medicine-item");

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setDropAfter(std::optional<bool> after);

    QString _itemId;
    QString _dragLabel;
    MoveHandler _onMove;
    QWidget *_editor;
    QLabel *_grip;
    QPoint _pressAt;
    std::optional<bool> _dropAfter;
};

} // namespace orvanta
