#include "services/text/bangla_input_provider.h"

namespace orvanta {

void BanglaInputProvider::toggleMode()
{
    _isBanglaMode = !_isBanglaMode;
    Q_EMIT changed();
}

} // namespace orvanta
