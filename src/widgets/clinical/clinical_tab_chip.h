#pragma once
// The pill tabs of the clinical pickers, in their section's accent: filled when selected,
// tinted otherwise, with an optional count badge and tooltip.

#include "widgets/clinical/clinical_chip_accent.h"

#include <QPushButton>

#include <functional>
#include <optional>

class QLabel;

namespace orvanta {

class ClinicalTabChip : public QPushButton
{
    Q_OBJECT
public:
    struct Options
    {
        QColor accent;
        bool selected = false;
        QString label;
        QString glyph; // Material glyph name; none when empty
        std::optional<int> count; // a badge when above 0
        std::function<void()> onTap;
        QString tooltip; // none when empty
        bool fullWidth = false;
        bool colourless = false; // the badge's colourless look
    };

    explicit ClinicalTabChip(Options options, QWidget *parent = nullptr);

    QLabel *badge() const { return _badge; } // null without a count

private:
    QLabel *_badge = nullptr;
};

} // namespace orvanta
