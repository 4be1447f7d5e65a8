#pragma once
// The general frequency list of the preset data settings with the doctor's use counts
// ("frequency_usage_count") and added texts ("custom_frequencies"); read only, installation-wide.

#include "services/medicine/option_memory_service.h"

namespace orvanta {

class FrequencyMemoryService
{
public:
    explicit FrequencyMemoryService(OptionMemoryService::Deps deps) : _deps(std::move(deps)) {}

    QCoro::Task<QMap<QString, int>> getUsageCount();
    QCoro::Task<QList<QVariantMap>> getAllFrequenciesForSettings();

private:
    OptionMemoryService::Deps _deps;
};

} // namespace orvanta
