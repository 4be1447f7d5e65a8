#pragma once
// The narrow strip that stacks icon rail buttons: 56 pixels wide, a vertically scrolling list,
// a dividing border with an inner shade on the side named by its edge ("end": the right side,
// a rail at the window's left; "start": the left side).

#include "services/settings/small_settings_services.h" // AppIconRailEdge

#include <QFrame>
#include <QList>

class QVBoxLayout;
class QScrollArea;

namespace orvanta {

class AppIconRailColumn : public QFrame
{
    Q_OBJECT
public:
    // Design width; the strip is this times its scale.
    static constexpr int kWidth = 56;
    static constexpr int kShadeWidth = 8;

    explicit AppIconRailColumn(AppIconRailEdge edge, QWidget *parent = nullptr);

    AppIconRailEdge edge() const { return _edge; }
    // Takes ownership; the children stack in the given order.
    void setChildren(const QList<QWidget *> &children);
    void addChild(QWidget *child);
    // Takes every child out and deletes it on the next turn of the event loop.
    void clearChildren();
    QList<QWidget *> children() const { return _children; }
    // The strip's background and border colours at its place (theme, monochrome).
    QColor backgroundColor() const;
    QColor borderColor() const;

    // The scale the window is drawn at (the width and the list's margins follow it).
    void setUiScale(double scale);
    double uiScale() const { return _scale; }

    // A 1-pixel horizontal line for between groups of buttons.
    static QWidget *divider(const QColor &color, int horizontalSpacing, int verticalSpacing);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AppIconRailEdge _edge;
    QScrollArea *_scroll;
    QWidget *_list;
    QVBoxLayout *_layout;
    QWidget *_shade;
    QList<QWidget *> _children;
    double _scale = 1.0;
};

} // namespace orvanta
