#pragma once
// The quantity of a suppository phase: a small green button showing the quantity with its
// fraction stacked, and a grid of the 48 ready quantities (quarters, halves, whole numbers to
// 35, in Bangla) with a cell for a quantity of the doctor's own.

#include <QPointer>
#include <QToolButton>

#include <functional>

namespace orvanta {

class DosePickerPopup;

class DoseQuantityButton : public QToolButton
{
    Q_OBJECT
public:
    explicit DoseQuantityButton(QWidget *parent = nullptr);
    ~DoseQuantityButton() override;

    void setQuantity(const QString &quantity);
    QString quantity() const { return _quantity; }
    DosePickerPopup *grid() const;
    // The 48 ready quantities as dose codes, in grid order.
    static QList<int> readyCodes();

    // A quantity chosen, typed or (on opening an empty one) the first unit.
    std::function<void(const QString &)> onChosen;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openGrid();

    QString _quantity;
    QPointer<DosePickerPopup> _grid;
};

} // namespace orvanta
