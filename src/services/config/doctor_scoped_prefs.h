#pragma once
// One doctor's view of the preferences: every bare key is read and written as
// "u_" + user id + "_" + bare key. Made with no session (nobody signed in), the keys stay bare
// and the settings apply to the machine.
//
// A small value: take it once at the start of an operation (from the DoctorSessionHolder) and
// the whole operation reads and writes that doctor's keys, whoever signs in meanwhile.

#include "services/session/doctor_session.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class DoctorSessionHolder;
class Preferences;

class DoctorScopedPrefs
{
public:
    DoctorScopedPrefs(Preferences &prefs, DoctorSessionPtr session);
    // The holder's current session, taken now.
    DoctorScopedPrefs(Preferences &prefs, const DoctorSessionHolder &doctor);

    // The scoped key; `bareKey` unchanged without a session. key("") is the doctor's scope
    // prefix, or "" while nobody is signed in.
    QString key(const QString &bareKey) const;
    bool hasDoctor() const { return _session != nullptr; }
    const DoctorSessionPtr &session() const { return _session; }
    Preferences &preferences() const { return _prefs; }

    // The preferences' typed reads and writes, under key(bareKey).
    bool containsKey(const QString &bareKey) const;
    std::optional<bool> getBool(const QString &bareKey) const;
    std::optional<int> getInt(const QString &bareKey) const;
    std::optional<double> getDouble(const QString &bareKey) const;
    std::optional<QString> getString(const QString &bareKey) const;
    std::optional<QStringList> getStringList(const QString &bareKey) const;
    bool setBool(const QString &bareKey, bool value) const;
    bool setInt(const QString &bareKey, int value) const;
    bool setDouble(const QString &bareKey, double value) const;
    bool setString(const QString &bareKey, const QString &value) const;
    bool setStringList(const QString &bareKey, const QStringList &value) const;
    bool remove(const QString &bareKey) const;

    // A doctor-independent setting that older versions kept under its bare key: not "u_"...,
    // and one of the listed names or beginning with one of the listed prefixes.
    static bool isSettingsBareKey(const QString &key);
    // With a session: removes the retired keys (bare and scoped), then copies every settings
    // bare key the doctor has not set in his own scope yet. Existing scoped values are never
    // overwritten; bare values stay. Without a session: nothing.
    QCoro::Task<void> migrateLegacy() const;

private:
    Preferences &_prefs;
    DoctorSessionPtr _session;
};

} // namespace orvanta
