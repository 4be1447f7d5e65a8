#include "services/print/section_settings_bus.h"

namespace orvanta {

SectionSettingsBus &SectionSettingsBus::instance()
{
    static SectionSettingsBus bus;
    return bus;
}

} // namespace orvanta
