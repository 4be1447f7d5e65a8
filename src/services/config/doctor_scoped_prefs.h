#pragma once
// Per-doctor preference keys: "u_" + user id + "_" + bare key while a doctor is signed in.

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orvanta {

class DoctorScopedPrefs
{
public:
    // The scoped key while a user id is set and not empty, else `bareKey` unchanged.
    // key("") is the doctor's scope prefix, or "" while nobody is signed in.
    static QString key(const QString &bareKey);

    // The process-wide current user id, set by sign-in and session restore and cleared
    // (nullopt) by sign-out. An empty text counts as no user.
    static void setCurrentUserId(const std::optional<QString> &userId);
    static std::optional<QString> currentUserId();

    // A doctor-independent setting that older versions kept under its bare key: not "u_"...,
    // and one of the listed names or beginning with one of the listed prefixes.
    static bool isSettingsBareKey(const QString &key);
    // With a user set: removes the retired keys (bare and scoped), then copies every settings
    // bare key the doctor has not set in his own scope yet. Existing scoped values are never
    // overwritten; bare values stay.
    static QCoro::Task<void> migrateLegacyForCurrentUser();
};

} // namespace orvanta
