#pragma once
// The four move buttons above a section while the doctor rearranges the layout: "<" to the
// left column, "^" up, "v" down, ">" to the right column; a disabled button does nothing.

#include "services/print/prescription_layout_edit_bus.h"
#include "widgets/prescription/layout/section_layout_rules.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace orvanta {

class SectionMoveControls : public QWidget
{
    Q_OBJECT
public:
    SectionMoveControls(const QString &key, section_layout::MoveButtons enabled,
                        std::function<void(const QString &, SectionMoveAction)> onMove, QWidget *parent = nullptr);

    // The buttons of `key` in the bus's lists: its position in the list holding it.
    static section_layout::MoveButtons buttonsFor(const PrescriptionLayoutEditBus &bus, const QString &key,
                                                  int column);

    QPushButton *button(SectionMoveAction action) const;

private:
    QList<QPushButton *> _buttons;
};

} // namespace orvanta
