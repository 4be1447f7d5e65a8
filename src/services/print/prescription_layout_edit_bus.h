#pragma once
// The section layout while the doctor rearranges it on the workspace: whether editing is on and
// the two column orders being edited. Every change notifies; a move that changes nothing
// notifies too, so move controls always redraw. One per process, owned by the composition root.

#include <QObject>
#include <QStringList>

namespace orvanta {

enum class SectionMoveAction {
    up,
    down,
    toLeft,
    toRight
};

class PrescriptionLayoutEditBus : public QObject
{
    Q_OBJECT
public:
    explicit PrescriptionLayoutEditBus(QObject *parent = nullptr);

    bool editing() const { return _editing; }
    const QStringList &leftOrder() const { return _leftOrder; }
    const QStringList &rightOrder() const { return _rightOrder; }

    void enterEditMode(const QStringList &left, const QStringList &right);
    // Only when editing; the lists keep their last contents.
    void exitEditMode();
    // A key in neither list: nothing, not even a notification.
    void moveSection(const QString &key, SectionMoveAction action);

Q_SIGNALS:
    void changed();

private:
    bool _editing = false;
    QStringList _leftOrder;
    QStringList _rightOrder;
};

} // namespace orvanta
