#include "widgets/medicine_search/medicine_search_chip.h"

#include "widgets/common/material_glyph.h"
#include "widgets/text_input/flow_layout.h"

#include <QGridLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStyleOptionToolButton>

namespace orvanta {

MedicineSearchChip::MedicineSearchChip(MedicineData row, const QString &label, bool selected, bool pinned,
                                       Actions actions, QWidget *parent)
    : QToolButton(parent), _row(std::move(row)), _selected(selected), _pinned(pinned)
{
    setObjectName(QStringLiteral("medicine_chip"));
    _fullText = label;
    setText(_fullText);
    if (pinned)
        setIcon(MaterialGlyph::icon(QStringLiteral("push_pin"), 14, QColor(0xFF2563EB)));
    setToolTip(QStringList{_row.genericName, QString(_row.dosageForm + u' ' + _row.powerStrength).trimmed(), _row.company}
                   .filter(QRegularExpression(QStringLiteral("\\S")))
                   .join(QStringLiteral("\n")));
    setToolButtonStyle(pinned ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextOnly);
    setPopupMode(QToolButton::MenuButtonPopup);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(selected ? QStringLiteral("QToolButton { font-weight: 600; padding: 5px 8px; border-radius: 6px;"
                                            " border: 1.5px solid #2563EB; background: rgba(37,99,235,0.14); }")
                           : QStringLiteral("QToolButton { font-weight: 600; padding: 5px 8px; border-radius: 6px;"
                                            " border: 1px solid palette(mid); background: palette(base); }"
                                            "QToolButton:hover { background: palette(alternate-base); }"));
    auto *menu = new QMenu(this);
    const MedicineData r = _row;
    menu->addAction(pinned ? tr("Unpin") : tr("Pin"), this, [actions, r] {
        if (actions.pin)
            actions.pin(r);
    });
    menu->addAction(tr("Info"), this, [actions, r] {
        if (actions.info)
            actions.info(r);
    });
    setMenu(menu);
    connect(this, &QToolButton::clicked, this, [actions, r] {
        if (actions.click)
            actions.click(r);
    });
}

void MedicineSearchChip::mousePressEvent(QMouseEvent *event)
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QRect arrow = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
    if (event->button() == Qt::LeftButton && menu() && arrow.contains(event->position().toPoint())) {
        menu()->popup(mapToGlobal(rect().bottomLeft()));
        event->accept();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void MedicineSearchChip::resizeEvent(QResizeEvent *event)
{
    QToolButton::resizeEvent(event);
    _fitText();
}

// A centred label wider than its cell loses both ends ("pa Extra 500 mg+65"), which can read
// as another medicine: keep its start and cut the end instead.
void MedicineSearchChip::_fitText()
{
    setText(_fullText);
    const int room = width() - 40 - (icon().isNull() ? 0 : 18); // padding, border, the menu arrow and the pin
    if (room > 0 && QToolButton::sizeHint().width() > width())
        setText(fontMetrics().elidedText(_fullText, Qt::ElideRight, room));
}

QWidget *buildMedicineChipGrid(const std::vector<MedicineData> &rows, int columnSetting,
                               const std::function<QWidget *(const MedicineData &)> &chipOf, QWidget *parent)
{
    auto *grid = new QWidget(parent);
    grid->setObjectName(QStringLiteral("medicine_grid"));
    if (columnSetting == 1) {
        auto *flow = new FlowLayout(grid, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const auto &row : rows) {
            QWidget *chip = chipOf(row);
            chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            flow->addWidget(chip);
        }
        return grid;
    }
    const int columns = std::max(1, columnSetting);
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (int c = 0; c < columns; ++c)
        layout->setColumnStretch(c, 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        QWidget *chip = chipOf(rows[i]);
        // Equal cells: a long label is cut by its cell rather than widening the grid.
        chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        layout->addWidget(chip, int(i) / columns, int(i) % columns);
    }
    return grid;
}

} // namespace orvanta
