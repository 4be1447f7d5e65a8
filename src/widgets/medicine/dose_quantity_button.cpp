#include "widgets/medicine/dose_quantity_button.h"

#include "models/medicine/dose_code.h"
#include "widgets/medicine/dose_fraction_painter.h"
#include "widgets/medicine/dose_picker_popup.h"

#include <QInputDialog>
#include <QPainter>

namespace orvanta {

namespace {

const QString kOne = QStringLiteral("১");

} // namespace

DoseQuantityButton::DoseQuantityButton(QWidget *parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("quantityButton"));
    setFixedSize(42, 34);
    connect(this, &QToolButton::clicked, this, &DoseQuantityButton::openGrid);
}

DoseQuantityButton::~DoseQuantityButton()
{
    delete _grid; // lives in the window, not under the button
}

DosePickerPopup *DoseQuantityButton::grid() const
{
    return _grid;
}

QList<int> DoseQuantityButton::readyCodes()
{
    QList<int> codes{0, -1, -2, -3, 1, -4, 2, -5, 3, -6};
    for (int n = 4; n <= 10; ++n) {
        codes.append(n);
        if (n < 10)
            codes.append(-(n + 16));
    }
    for (int n = 11; n <= 35; ++n)
        codes.append(n);
    return codes;
}

void DoseQuantityButton::setQuantity(const QString &quantity)
{
    _quantity = quantity;
    update();
}

void DoseQuantityButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x05, 0x96, 0x69));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(std::max(9.0, f.pointSizeF() + 2));
    const QString text = _quantity.isEmpty() ? kOne : _quantity;
    DoseFractionPainter::paint(p, rect(), DoseFractionPainter::parse(text), f, Qt::white);
}

void DoseQuantityButton::openGrid()
{
    // Opening an empty quantity already means one.
    if (_quantity.isEmpty() && onChosen)
        onChosen(kOne);
    if (!window() || window() == this)
        return;
    if (!_grid) {
        _grid = new DosePickerPopup(window());
        _grid->onPressed = [this](const DosePickerPopup::Cell &cell) {
            _grid->hide();
            QString chosen = cell.label;
            if (cell.expand) {
                bool ok = false;
                chosen = QInputDialog::getText(this, QStringLiteral("Custom..."), QStringLiteral("ENG"),
                                               QLineEdit::Normal, QString(), &ok)
                             .trimmed();
                if (!ok || chosen.isEmpty())
                    return;
            }
            if (onChosen)
                onChosen(chosen);
        };
    }
    QList<DosePickerPopup::Cell> cells;
    for (int code : readyCodes())
        cells.append({DoseCode::label(code, true), code, QString(), false});
    cells.append({QStringLiteral("✎"), 0, QString(), true});
    const int selected = DoseCode::fromLabel(_quantity.isEmpty() ? kOne : _quantity, true);
    _grid->setCells(cells, selected, QString(), true);
    _grid->placeUnder(this);
}

} // namespace orvanta
