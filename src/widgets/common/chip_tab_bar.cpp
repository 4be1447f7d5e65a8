#include "widgets/common/chip_tab_bar.h"

#include "models/prescription/prescription_theme.h"
#include "providers/prescription_theme_provider.h"
#include "widgets/text_input/flow_layout.h"

#include <QPushButton>

#include <algorithm>

namespace orvanta {

TabController::TabController(int length, QObject *parent, int initialIndex)
    : QObject(parent), _length(std::max(0, length)), _index(std::clamp(initialIndex, 0, std::max(0, length - 1)))
{
}

void TabController::animateTo(int index)
{
    const int next = std::clamp(index, 0, std::max(0, _length - 1));
    if (next == _index)
        return;
    _index = next;
    Q_EMIT changed();
}

ChipTabBar::ChipTabBar(TabController *controller, const PrescriptionThemeProvider *theme,
                       const QList<ChipTabItem> &items, const QColor &accentColor, const QMargins &groupInsets,
                       QWidget *parent)
    : QWidget(parent), _theme(theme), _accent(accentColor)
{
    setObjectName(QStringLiteral("chipTabBar"));
    auto *flow = new FlowLayout(this, 6);
    flow->setContentsMargins(groupInsets);
    for (int i = 0; i < items.size(); ++i) {
        auto *chip = new QPushButton(items[i].label, this);
        chip->setObjectName(QStringLiteral("chipTab"));
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, i] {
            if (_controller)
                _controller->animateTo(i);
        });
        flow->addWidget(chip);
        _chips.append(chip);
    }
    if (theme)
        connect(theme, &PrescriptionThemeProvider::changed, this, &ChipTabBar::restyle);
    _attach(controller);
    restyle();
}

void ChipTabBar::setController(TabController *controller)
{
    _attach(controller);
    restyle();
}

void ChipTabBar::_attach(TabController *controller)
{
    if (controller == _controller)
        return;
    disconnect(_connection);
    _controller = controller;
    if (_controller)
        _connection = connect(_controller, &TabController::changed, this, &ChipTabBar::_onControllerChanged);
}

void ChipTabBar::_onControllerChanged()
{
    restyle();
}

void ChipTabBar::restyle()
{
    const bool colourless = _theme && _theme->theme().mode() == PrescriptionThemeMode::colorless;
    const QColor selectedFill = colourless ? QColor(0x1E3A8A) : _accent;
    const QString otherFill = colourless ? QStringLiteral("#F8FAFC") : QStringLiteral("#FFFFFF");
    const QString otherBorder = colourless ? QStringLiteral("#CBD5E1") : QStringLiteral("#D1D5DB");
    const QString otherText = colourless ? QStringLiteral("#1E293B") : QStringLiteral("#374151");
    const int current = _controller ? _controller->index() : -1;
    for (int i = 0; i < _chips.size(); ++i) {
        const bool selected = i == current;
        _chips[i]->setProperty("selected", selected);
        _chips[i]->setStyleSheet(
            selected ? QStringLiteral("QPushButton { background: %1; border: 1px solid %1; color: #FFFFFF; font-weight: 600;"
                                      " font-size: 12px; border-radius: 6px; padding: 6px 12px; }")
                           .arg(selectedFill.name())
                     : QStringLiteral("QPushButton { background: %1; border: 1px solid %2; color: %3; font-weight: 500;"
                                      " font-size: 12px; border-radius: 6px; padding: 6px 12px; }")
                           .arg(otherFill, otherBorder, otherText));
    }
}

} // namespace orvanta
