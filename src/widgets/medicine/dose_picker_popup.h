#pragma once
// The grid of ready doses under a dose box: rows of 12 cells, fractions stacked, the box's
// custom texts as extra cells, and an expand cell that grows the list from 33 to 66 to 100.
// Cells act on press. A child of the box's window, so the box keeps the keyboard.

#include "models/medicine/dose_code.h"

#include <QFrame>
#include <QList>

#include <functional>

namespace orvanta {

class DosePickerPopup : public QFrame
{
    Q_OBJECT
public:
    struct Cell
    {
        QString label;
        int code = 0;
        QString customText; // for the custom code
        bool expand = false;
    };

    explicit DosePickerPopup(QWidget *window);

    // Shows these cells; `selected` marks the cell with that code (and custom text).
    void setCells(const QList<Cell> &cells, int selectedCode, const QString &selectedText, bool bangla);
    const QList<Cell> &cells() const { return _cells; }
    // Opens under `anchor` (above it when it does not fit below), inside the window.
    void placeUnder(const QWidget *anchor);

    std::function<void(const Cell &)> onPressed;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QRect cellRect(int index) const;
    int columns() const;

    QList<Cell> _cells;
    int _selectedCode = 0;
    QString _selectedText;
    bool _bangla = true;
};

} // namespace orvanta
