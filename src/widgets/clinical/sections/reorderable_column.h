#pragma once
// A column of rows the doctor reorders by dragging a row (the whole row is its handle).
// A drop reports (from, to) with `to` the gap the row was dropped into, 0..count: the receiver
// moves the row to to - 1 when it came from above (ClinicalSectionTexts::dropIndex).

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace orvanta {

class ReorderableColumn : public QWidget
{
    Q_OBJECT
public:
    explicit ReorderableColumn(std::function<void(int from, int to)> onMove, QWidget *parent = nullptr);

    void addRow(QWidget *row);
    int count() const;
    // The gap a drop at `y` (in this widget) falls into.
    int gapAt(int y) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QVBoxLayout *_layout;
    std::function<void(int, int)> _onMove;
    QPoint _pressAt;
    int _pressed = -1;
};

} // namespace orvanta
