#pragma once
// The doctor's print layout as the preferences hold it.

#include "models/prescription/print_layout_config.h"

#include <QCoro/QCoroTask>

namespace orvanta {

class PrintLayoutPrefs
{
public:
    // Reads every print preference of the signed-in doctor. Absent keys take the defaults,
    // enum indexes are clamped, an unreadable medicine column text gives the default columns.
    static QCoro::Task<PrintLayoutConfig> load();
};

} // namespace orvanta
