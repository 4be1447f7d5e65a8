#include "services/print/print_line_palette.h"

namespace orvanta {

QColor printLineColor(int index)
{
    switch (index) {
    case 1: return QColor(97, 97, 97);
    case 2: return QColor(189, 189, 189);
    case 3: return QColor(QStringLiteral("#1565C0"));
    default: return QColor(0, 0, 0);
    }
}

} // namespace orvanta
