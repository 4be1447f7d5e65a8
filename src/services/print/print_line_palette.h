#pragma once
// Colours of the printed rule lines, picked by the stored print line colour index.

#include <QColor>

namespace orvanta {

// 0 black, 1 dark grey, 2 light grey, 3 blue; any other index draws black.
QColor printLineColor(int index);

} // namespace orvanta
