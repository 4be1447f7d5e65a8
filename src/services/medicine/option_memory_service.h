#pragma once
// Choices of the short free-text fields of the medicine dosage forms: the built-in list of
// each field plus the texts the doctor added, offered most chosen first. Kept in the
// preferences under bare keys, the same for every doctor of the installation (no patient
// data, never uploaded):
//   "option_usage_<type>"    JSON object: text -> times chosen
//   "custom_options_<type>"  JSON array of added texts, in the order added
// A stored value of the wrong shape reads as absent (logged) and is replaced by the next
// write of its key. Nothing throws to the caller. Event loop thread only.

#include "services/medicine/option_lists.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace orvanta {

class Preferences;

class OptionMemoryService
{
public:
    struct Deps
    {
        std::function<Preferences &()> prefs;
    };

    explicit OptionMemoryService(Deps deps) : _deps(std::move(deps)) {}

    static QStringList getDefaultOptions(OptionType type, bool english = false);
    QCoro::Task<QMap<QString, int>> getUsageCount(OptionType type);
    QCoro::Task<void> incrementUsage(OptionType type, QString option);
    QCoro::Task<QStringList> getCustomOptions(OptionType type);
    QCoro::Task<bool> saveCustomOption(OptionType type, QString option);
    // Built-in Bangla choices then added texts, without repeats, most chosen first.
    QCoro::Task<QStringList> getAllOptions(OptionType type);
    // Rows {"text", "isDefault", "usageCount"}: built-ins, then added texts not among them.
    QCoro::Task<QList<QVariantMap>> getAllOptionsForSettings(OptionType type);

    static QString _getUsageKey(OptionType type);
    static QString _getCustomKey(OptionType type);

    // Shared with the frequency memory: a stored count map and text list (absent or
    // unreadable: empty, logged with `label`), and the settings rows of built-in and added texts.
    static QMap<QString, int> readCounts(const Preferences &prefs, const QString &key, const QString &label);
    static QStringList readTexts(const Preferences &prefs, const QString &key, const QString &label);
    static QList<QVariantMap> settingsRows(const QStringList &builtIns, const QStringList &added,
                                           const QMap<QString, int> &counts);

private:
    Deps _deps;
};

} // namespace orvanta
