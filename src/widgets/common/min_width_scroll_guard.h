#pragma once
// Keeps a column at least `minWidth` wide: offered less, the child stays `minWidth` wide and
// scrolls sideways (stopping hard at its ends); offered more, the child takes the whole width
// and sideways scrolling is off.

#include <QScrollArea>

namespace orvanta {

class MinWidthScrollGuard : public QScrollArea
{
    Q_OBJECT
public:
    MinWidthScrollGuard(int minWidth, QWidget *child, QWidget *parent = nullptr);

    int minWidth() const { return _minWidth; }
    QWidget *child() const { return widget(); }
    // How far the child can be scrolled sideways now.
    int scrollRange() const;
    // minWidth wide: what the column asks for when nothing bounds it.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();

    int _minWidth;
};

} // namespace orvanta
