#pragma once
// One doctor's part of the preferences store: every bare key is read and written under the key
// the signed-in doctor's scope gives it ("u_" + id + "_" + key, or the bare key while nobody is
// signed in). A small value, taken once at the start of an operation so the whole operation
// reads and writes one doctor's keys.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace orvanta {

class Preferences;

class PrefsScope
{
public:
    using KeyFn = std::function<QString(const QString &bareKey)>;

    // `scopedKey` empty: the keys stay bare (the installation's settings).
    PrefsScope(Preferences &prefs, KeyFn scopedKey);

    QString key(const QString &bareKey) const;
    // The doctor's key prefix; "" while nobody is signed in. Tells one doctor from another.
    QString doctorScope() const { return key(QString()); }
    Preferences &store() const { return *_prefs; }

    bool contains(const QString &bareKey) const;
    std::optional<bool> getBool(const QString &bareKey) const;
    std::optional<int> getInt(const QString &bareKey) const;
    std::optional<double> getDouble(const QString &bareKey) const;
    std::optional<QString> getString(const QString &bareKey) const;
    bool setBool(const QString &bareKey, bool value) const;
    bool setInt(const QString &bareKey, int value) const;
    bool setDouble(const QString &bareKey, double value) const;
    bool setString(const QString &bareKey, const QString &value) const;
    bool remove(const QString &bareKey) const;
    // All of the group or nothing (see Preferences::setValues); keys are bare.
    bool setGroup(const QList<QPair<QString, QVariant>> &bareValues) const;

private:
    Preferences *_prefs;
    KeyFn _scopedKey;
};

} // namespace orvanta
