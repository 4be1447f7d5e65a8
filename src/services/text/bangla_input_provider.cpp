#include "services/text/bangla_input_provider.h"

namespace orvanta {

BanglaInputProvider &BanglaInputProvider::instance()
{
    static BanglaInputProvider *provider = new BanglaInputProvider;  // lives as long as the process
    return *provider;
}

void BanglaInputProvider::toggleMode()
{
    _isBanglaMode = !_isBanglaMode;
    Q_EMIT changed();
}

} // namespace orvanta
