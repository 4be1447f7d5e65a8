#pragma once
// A medicine of the results or the medicines tab: the label in bold, a pin before it while
// pinned, tinted blue while selected, and a small menu with "Pin"/"Unpin" and "Info".
// Stands in for the medicine list's hover chip with the same three actions.

#include "models/medicine/medicine_data.h"

#include <QToolButton>

#include <functional>

namespace orvanta {

class MedicineSearchChip : public QToolButton
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void(const MedicineData &)> click;
        std::function<void(const MedicineData &)> pin;
        std::function<void(const MedicineData &)> info;
    };

    MedicineSearchChip(MedicineData row, const QString &label, bool selected, bool pinned, Actions actions,
                       QWidget *parent = nullptr);

    const MedicineData &row() const { return _row; }
    bool isMarkedSelected() const { return _selected; }
    bool isPinned() const { return _pinned; }
    // The whole label; the button shows it cut at its end when the cell is narrower.
    const QString &fullText() const { return _fullText; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The arrow opens the menu with popup(): the button's own way runs a nested event loop.
    void mousePressEvent(QMouseEvent *event) override;

private:
    void _fitText();

    MedicineData _row;
    QString _fullText;
    bool _selected;
    bool _pinned;
};

// The chips of `rows` in `columns` equal cells per row (1: a wrap), the last row padded.
QWidget *buildMedicineChipGrid(const std::vector<MedicineData> &rows, int columnSetting,
                               const std::function<QWidget *(const MedicineData &)> &chipOf, QWidget *parent);

} // namespace orvanta
