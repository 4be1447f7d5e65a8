#pragma once
// The accent colours of the medicine line editor's controls, passed through the prescription's
// monochrome palette so a colourless theme or a print preview shows them in its inks.

#include <QColor>

class QWidget;

namespace orvanta {

class MedicineEditPalette
{
public:
    static inline const QColor kAdviceAccent{0x0E, 0xA5, 0xE9}; // sky
    static inline const QColor kBanglaTyping{0x10, 0xB9, 0x81}; // green while Bangla typing is on
    static inline const QColor kFieldAccent{0x5B, 0xA4, 0xD9};
    static inline const QColor kForcedMonoSlate{0x47, 0x55, 0x69};

    // `colour` as drawn at `context`: unchanged in colour, mapped in monochrome.
    static QColor accent(const QWidget *context, const QColor &colour);
    // The remembered-option fields and the "Freq" chip: slate inside a forced-monochrome scope.
    static QColor fieldAccent(const QWidget *context);
};

} // namespace orvanta
