#include "services/print/prefs_scope.h"

#include "services/config/preferences.h"

namespace orvanta {

PrefsScope::PrefsScope(Preferences &prefs, KeyFn scopedKey) : _prefs(&prefs), _scopedKey(std::move(scopedKey)) {}

QString PrefsScope::key(const QString &bareKey) const { return _scopedKey ? _scopedKey(bareKey) : bareKey; }

bool PrefsScope::contains(const QString &bareKey) const { return _prefs->containsKey(key(bareKey)); }
std::optional<bool> PrefsScope::getBool(const QString &bareKey) const { return _prefs->getBool(key(bareKey)); }
std::optional<int> PrefsScope::getInt(const QString &bareKey) const { return _prefs->getInt(key(bareKey)); }
std::optional<double> PrefsScope::getDouble(const QString &bareKey) const { return _prefs->getDouble(key(bareKey)); }
std::optional<QString> PrefsScope::getString(const QString &bareKey) const { return _prefs->getString(key(bareKey)); }
bool PrefsScope::setBool(const QString &bareKey, bool value) const { return _prefs->setBool(key(bareKey), value); }
bool PrefsScope::setInt(const QString &bareKey, int value) const { return _prefs->setInt(key(bareKey), value); }
bool PrefsScope::setDouble(const QString &bareKey, double value) const
{
    return _prefs->setDouble(key(bareKey), value);
}
bool PrefsScope::setString(const QString &bareKey, const QString &value) const
{
    return _prefs->setString(key(bareKey), value);
}
bool PrefsScope::remove(const QString &bareKey) const { return _prefs->remove(key(bareKey)); }

bool PrefsScope::setGroup(const QList<QPair<QString, QVariant>> &bareValues) const
{
    QList<QPair<QString, QVariant>> scoped;
    scoped.reserve(bareValues.size());
    for (const auto &[bare, value] : bareValues)
        scoped.append({key(bare), value});
    return _prefs->setValues(scoped);
}

} // namespace orvanta
