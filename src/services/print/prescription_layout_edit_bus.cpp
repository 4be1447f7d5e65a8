#include "services/print/prescription_layout_edit_bus.h"

#include "services/print/prescription_layout_settings_service.h"

namespace orvanta {

PrescriptionLayoutEditBus::PrescriptionLayoutEditBus(QObject *parent)
    : QObject(parent), _leftOrder(PrescriptionLayoutSettingsService::defaultLeftSectionOrder()),
      _rightOrder(PrescriptionLayoutSettingsService::defaultRightSectionOrder())
{}

void PrescriptionLayoutEditBus::enterEditMode(const QStringList &left, const QStringList &right)
{
    _leftOrder = left;
    _rightOrder = right;
    _editing = true;
    Q_EMIT changed();
}

void PrescriptionLayoutEditBus::exitEditMode()
{
    if (!_editing)
        return;
    _editing = false;
    Q_EMIT changed();
}

void PrescriptionLayoutEditBus::moveSection(const QString &key, SectionMoveAction action)
{
    const bool inLeft = _leftOrder.contains(key);
    const bool inRight = _rightOrder.contains(key);
    if (!inLeft && !inRight)
        return;
    switch (action) {
    case SectionMoveAction::up:
    case SectionMoveAction::down: {
        QStringList &list = inLeft ? _leftOrder : _rightOrder;
        const qsizetype from = list.indexOf(key);
        const qsizetype to = from + (action == SectionMoveAction::up ? -1 : 1);
        if (to >= 0 && to < list.size())
            list.move(from, to);
        break;
    }
    case SectionMoveAction::toLeft:
        if (inRight) {
            _rightOrder.removeAll(key);
            if (!_leftOrder.contains(key))
                _leftOrder.append(key);
        }
        break;
    case SectionMoveAction::toRight:
        if (inLeft) {
            _leftOrder.removeAll(key);
            if (!_rightOrder.contains(key)) {
                // Before the first right-only section, wherever the doctor put it.
                qsizetype at = 0;
                const QStringList &rightOnly = PrescriptionLayoutSettingsService::defaultRightSectionOrder();
                while (at < _rightOrder.size() && !rightOnly.contains(_rightOrder.at(at)))
                    ++at;
                _rightOrder.insert(at, key);
            }
        }
        break;
    }
    Q_EMIT changed();
}

} // namespace orvanta
