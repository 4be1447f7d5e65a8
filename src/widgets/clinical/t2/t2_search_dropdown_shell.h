#pragma once
// The floating results panel of a template-2 search: white, radius 12, a deep shadow, a fixed
// width, in the same tap group as its search capsule (a press in it is not "outside" the
// search).
//
// Create it as a child of the picker's surface (not of a clipping container) and follow() the
// capsule: it then sits 4 px below the capsule's bottom-left corner, above its siblings, and
// moves with the capsule. It shows only while open and the capsule is shown.

#include <QFrame>
#include <QPointer>

namespace orvanta {

class T2SearchDropdownShell : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kGap = 4;

    T2SearchDropdownShell(int width, const QString &groupId, QWidget *child, QWidget *parent);

    QWidget *child() const { return _child; }
    // The capsule to hang under; watched for moves and resizes of it and its ancestors.
    void follow(QWidget *capsule);
    void setOpen(bool open);
    bool isOpen() const { return _open; }
    // Places (or hides) the panel from the capsule's current geometry.
    void reposition();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *_child;
    QPointer<QWidget> _capsule;
    bool _open = false;
};

} // namespace orvanta
