#include "services/medicine/frequency_memory_service.h"

#include "services/config/preferences.h"

namespace orvanta {

namespace {
const QString kUsageKey = QStringLiteral("frequency_usage_count");
const QString kCustomKey = QStringLiteral("custom_frequencies");
} // namespace

QCoro::Task<QMap<QString, int>> FrequencyMemoryService::getUsageCount()
{
    co_return OptionMemoryService::readCounts(_deps.prefs(), kUsageKey, QStringLiteral("frequency usage"));
}

QCoro::Task<QList<QVariantMap>> FrequencyMemoryService::getAllFrequenciesForSettings()
{
    const QStringList added
        = OptionMemoryService::readTexts(_deps.prefs(), kCustomKey, QStringLiteral("custom frequencies"));
    const QMap<QString, int> counts
        = OptionMemoryService::readCounts(_deps.prefs(), kUsageKey, QStringLiteral("frequency usage"));
    co_return OptionMemoryService::settingsRows(OptionLists::frequencies(), added, counts);
}

} // namespace orvanta
