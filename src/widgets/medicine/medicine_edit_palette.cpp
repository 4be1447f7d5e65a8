#include "widgets/medicine/medicine_edit_palette.h"

#include "theme/rx_mono.h"

namespace orvanta {

QColor MedicineEditPalette::accent(const QWidget *context, const QColor &colour) { return rxMono(context, colour); }

QColor MedicineEditPalette::fieldAccent(const QWidget *context)
{
    if (RxForceMono::active(context))
        return kForcedMonoSlate;
    return accent(context, kFieldAccent);
}

} // namespace orvanta
