#include "services/medicine/option_memory_service.h"

#include "models/json_reading.h"
#include "services/config/preferences.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace orvanta {

QString OptionMemoryService::_getUsageKey(OptionType type)
{
    return QStringLiteral("option_usage_") + OptionLists::name(type);
}
QString OptionMemoryService::_getCustomKey(OptionType type)
{
    return QStringLiteral("custom_options_") + OptionLists::name(type);
}

QStringList OptionMemoryService::getDefaultOptions(OptionType type, bool english)
{
    const auto lists = OptionLists::table().value(type);
    return english ? lists.second : lists.first;
}

QMap<QString, int> OptionMemoryService::readCounts(const Preferences &prefs, const QString &key, const QString &label)
{
    QMap<QString, int> counts;
    const auto text = prefs.getString(key);
    if (!text)
        return counts;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    const QJsonObject o = doc.object();
    bool ok = doc.isObject();
    for (auto it = o.begin(); ok && it != o.end(); ++it) {
        ok = it.value().isDouble() && it.value().toDouble() == double(int(it.value().toDouble()));
        counts.insert(it.key(), int(it.value().toDouble()));
    }
    if (!ok) {
        qWarning().noquote() << "OptionMemoryService.readCounts: unreadable " + label + "; read as none";
        return {};
    }
    return counts;
}

QStringList OptionMemoryService::readTexts(const Preferences &prefs, const QString &key, const QString &label)
{
    QStringList texts;
    const auto text = prefs.getString(key);
    if (!text)
        return texts;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    if (!doc.isArray()) {
        qWarning().noquote() << "OptionMemoryService.readTexts: unreadable " + label + "; read as none";
        return texts;
    }
    for (const QJsonValue &v : doc.array())
        texts.append(json::textForm(v));
    return texts;
}

QList<QVariantMap> OptionMemoryService::settingsRows(const QStringList &builtIns, const QStringList &added,
                                                     const QMap<QString, int> &counts)
{
    QList<QVariantMap> rows;
    for (const QString &text : builtIns)
        rows.append({{"text", text}, {"isDefault", true}, {"usageCount", counts.value(text, 0)}});
    for (const QString &text : added)
        if (!builtIns.contains(text))
            rows.append({{"text", text}, {"isDefault", false}, {"usageCount", counts.value(text, 0)}});
    std::stable_sort(rows.begin(), rows.end(), [](const QVariantMap &a, const QVariantMap &b) {
        return a.value("usageCount").toInt() > b.value("usageCount").toInt();
    });
    return rows;
}

QCoro::Task<QMap<QString, int>> OptionMemoryService::getUsageCount(OptionType type)
{
    co_return readCounts(_deps.prefs(), _getUsageKey(type), OptionLists::name(type));
}

QCoro::Task<void> OptionMemoryService::incrementUsage(OptionType type, QString option)
{
    if (option.trimmed().isEmpty())
        co_return;
    QMap<QString, int> counts = readCounts(_deps.prefs(), _getUsageKey(type), OptionLists::name(type));
    counts.insert(option, counts.value(option, 0) + 1);
    QJsonObject o;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        o.insert(it.key(), it.value());
    if (!_deps.prefs().setString(_getUsageKey(type),
                                 QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact))))
        qWarning().noquote() << "OptionMemoryService.incrementUsage: not saved for " + OptionLists::name(type);
}

QCoro::Task<QStringList> OptionMemoryService::getCustomOptions(OptionType type)
{
    co_return readTexts(_deps.prefs(), _getCustomKey(type), OptionLists::name(type));
}

QCoro::Task<bool> OptionMemoryService::saveCustomOption(OptionType type, QString option)
{
    const QString trimmed = option.trimmed();
    if (trimmed.isEmpty())
        co_return false;
    QStringList texts = readTexts(_deps.prefs(), _getCustomKey(type), OptionLists::name(type));
    if (texts.contains(trimmed))
        co_return true;
    texts.append(trimmed);
    const QString json
        = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
    if (!_deps.prefs().setString(_getCustomKey(type), json)) {
        qWarning().noquote() << "OptionMemoryService.saveCustomOption: not saved for " + OptionLists::name(type);
        co_return false;
    }
    co_return true;
}

QCoro::Task<QStringList> OptionMemoryService::getAllOptions(OptionType type)
{
    QStringList options = getDefaultOptions(type);
    for (const QString &text : readTexts(_deps.prefs(), _getCustomKey(type), OptionLists::name(type)))
        if (!options.contains(text))
            options.append(text);
    options.removeDuplicates();
    const QMap<QString, int> counts = readCounts(_deps.prefs(), _getUsageKey(type), OptionLists::name(type));
    std::stable_sort(options.begin(), options.end(),
                     [&counts](const QString &a, const QString &b) { return counts.value(a, 0) > counts.value(b, 0); });
    co_return options;
}

QCoro::Task<QList<QVariantMap>> OptionMemoryService::getAllOptionsForSettings(OptionType type)
{
    co_return settingsRows(getDefaultOptions(type),
                           readTexts(_deps.prefs(), _getCustomKey(type), OptionLists::name(type)),
                           readCounts(_deps.prefs(), _getUsageKey(type), OptionLists::name(type)));
}

} // namespace orvanta
