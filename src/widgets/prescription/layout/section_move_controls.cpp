#include "widgets/prescription/layout/section_move_controls.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace orvanta {

SectionMoveControls::SectionMoveControls(const QString &key, section_layout::MoveButtons enabled,
                                         std::function<void(const QString &, SectionMoveAction)> onMove,
                                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("moveControls_") + key);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 8, 2);
    row->setSpacing(2);
    row->addStretch(1);
    const QList<std::tuple<QString, SectionMoveAction, bool>> specs{
        {QStringLiteral("<"), SectionMoveAction::toLeft, enabled.toLeft},
        {QStringLiteral("^"), SectionMoveAction::up, enabled.up},
        {QStringLiteral("v"), SectionMoveAction::down, enabled.down},
        {QStringLiteral(">"), SectionMoveAction::toRight, enabled.toRight}};
    for (const auto &[label, action, on] : specs) {
        auto *b = new QPushButton(label, this);
        b->setFixedSize(22, 20);
        b->setEnabled(on);
        b->setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
        b->setStyleSheet(QStringLiteral("QPushButton{border:1px solid #CBD5E1;border-radius:2px;font-size:10px;"
                                        "font-weight:700;background:#F1F5F9;color:#475569;padding:0;}"
                                        "QPushButton:disabled{background:#E2E8F0;color:#94A3B8;}"));
        connect(b, &QPushButton::clicked, this, [onMove, key, action] {
            if (onMove)
                onMove(key, action);
        });
        row->addWidget(b);
        _buttons.append(b);
    }
}

section_layout::MoveButtons SectionMoveControls::buttonsFor(const PrescriptionLayoutEditBus &bus, const QString &key,
                                                            int column)
{
    const QStringList &list = bus.leftOrder().contains(key) ? bus.leftOrder() : bus.rightOrder();
    return section_layout::moveButtons(int(list.indexOf(key)), int(list.size()), column);
}

QPushButton *SectionMoveControls::button(SectionMoveAction action) const
{
    return _buttons.value(static_cast<int>(action) == 0   ? 1
                          : static_cast<int>(action) == 1 ? 2
                          : static_cast<int>(action) == 2 ? 0
                                                          : 3);
}

} // namespace orvanta
