#pragma once
// The strip above a row of the medicine list: 8 pixels high; while the pointer is over it, a
// thin bar and two small actions, "Insert medicine here" and "Insert instruction line here".
// A click on the hovered strip outside the actions inserts an instruction line; a strip that
// is not hovered does nothing.
//
// Object names: "insertGap" (property "index"), "gapInsertMedicine", "gapInsertInstruction".

#include <QWidget>

#include <functional>

class QToolButton;

namespace orvanta {

class MedicineListGap : public QWidget
{
    Q_OBJECT
public:
    MedicineListGap(int index, std::function<void(int)> insertMedicine, std::function<void(int)> insertNote,
                    QWidget *parent = nullptr);

    int index() const { return _index; }
    void setIndex(int index);
    void setHovered(bool on);
    bool hovered() const { return _hovered; }

protected:
    void enterEvent(QEnterEvent *) override { setHovered(true); }
    void leaveEvent(QEvent *) override { setHovered(false); }
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    int _index;
    std::function<void(int)> _insertMedicine;
    std::function<void(int)> _insertNote;
    bool _hovered = false;
    QWidget *_left = nullptr;
    QWidget *_right = nullptr;
    QToolButton *_plus = nullptr;
    QToolButton *_note = nullptr;
};

} // namespace orvanta
