#pragma once
// One catalogue medicine as a compact chip in the search's results and grid: a press selects or
// deselects it; the menu mark opens a floating card beside the chip with the generic name,
// form, strength and maker and the actions Pin/Unpin and Info. The card stays while the pointer
// is over the chip or the card; it closes 300 ms after the pointer left both, 8 seconds after it
// opened, on a press outside it, or when one of its actions is used. Hovering only highlights.
//
// Object names: "medicineHoverChip", "hoverChipMenu", "hoverChipCard", "hoverChipPin",
// "hoverChipInfo".

#include "models/medicine/medicine_data.h"

#include <QFrame>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

namespace orvanta {

class RefreshTimer;

class MedicineHoverChip : public QFrame
{
    Q_OBJECT
public:
    struct Options
    {
        MedicineData medicine;
        QString displayName;
        bool isSelected = false;
        bool isPinned = false;
        std::function<void()> onTap;
        std::function<void()> onTogglePin;
        std::function<void()> onShowInfo;
        // The region that bounds the card sideways; null or hidden: the window.
        QPointer<QWidget> boundary;
        // Null pieces: QtRefreshTimer.
        std::function<std::unique_ptr<RefreshTimer>()> makeTimer;
    };

    explicit MedicineHoverChip(Options options, QWidget *parent = nullptr);
    ~MedicineHoverChip() override;

    bool isCardOpen() const { return bool(_card); }
    QWidget *card() const { return _card; }
    void openCard();
    void closeCard();

    // Where the card goes (window coordinates): `chip` the chip's rectangle, `bound` the
    // bounding region, `windowSize` the window. Width 160..300; 12 inside the bound; below the
    // chip unless a 200-high card would end within 12 of the window's bottom and fits above.
    static QRect cardGeometry(const QRect &chip, const QRect &bound, const QSize &windowSize);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restyle();
    QFrame *buildCard(QWidget *host);
    void scheduleClose();

    Options _options;
    bool _chipHovered = false;
    bool _cardHovered = false;
    QPointer<QFrame> _card;
    QWidget *_menu = nullptr;
    std::unique_ptr<RefreshTimer> _closeTimer;
    std::unique_ptr<RefreshTimer> _autoDismiss;
};

} // namespace orvanta
