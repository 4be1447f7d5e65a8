#pragma once
// An item chip of the template-2 pickers: green with a check when selected, blue while the
// pointer is over it, white otherwise; the selected look wins over the hover look. Given a
// field-memory section, a "Previously used" arrow in the label's colour follows the label and
// lists the notes remembered for this item (nothing shows until the memory holds some).

#include <QFrame>

#include <functional>

class QLabel;
class QHBoxLayout;

namespace orvanta {

class ClinicalFieldMemory;
class RememberedValuesButton;

class T2PickerChip : public QFrame
{
    Q_OBJECT
public:
    struct Memory
    {
        ClinicalFieldMemory *store = nullptr; // the doctor's field memory; outlives the chip
        QString section; // empty: the chip never reads the memory
        QString field = QStringLiteral("note");
        std::function<void(const QString &)> onRememberedValue;
    };

    T2PickerChip(const QString &label, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);
    T2PickerChip(const QString &label, bool selected, std::function<void()> onTap, const Memory &memory,
                 QWidget *parent = nullptr);

    // Null without a memory section.
    RememberedValuesButton *memoryButton() const { return _memoryButton; }

    bool isHovered() const { return _hovered; }
    // The background and label colours in force.
    QColor background() const;
    QColor foreground() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    bool _selected;
    bool _hovered = false;
    std::function<void()> _onTap;
    QLabel *_label;
    RememberedValuesButton *_memoryButton = nullptr;
};

} // namespace orvanta
