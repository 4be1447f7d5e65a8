#include "services/pdf/pdf_element.h"

#include <cmath>

namespace orvanta {

bool PdfConstraints::boundedHeight() const
{
    // Infinity, or anything not a number, counts as no bound.
    return std::isfinite(maxHeight);
}

} // namespace orvanta
