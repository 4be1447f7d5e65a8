#pragma once
// An item chip of the template-2 pickers: green with a check when selected, blue while the
// pointer is over it, white otherwise; the selected look wins over the hover look.

#include <QFrame>

#include <functional>

class QLabel;

namespace orvanta {

class T2PickerChip : public QFrame
{
    Q_OBJECT
public:
    T2PickerChip(const QString &label, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);

    bool isHovered() const { return _hovered; }
    // The background and label colours in force.
    QColor background() const;
    QColor foreground() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    bool _selected;
    bool _hovered = false;
    std::function<void()> _onTap;
    QLabel *_label;
};

} // namespace orvanta
