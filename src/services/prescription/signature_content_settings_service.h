#pragma once
// The two lines of the doctor's signature block (name and subtitle): by default from the
// signed-in doctor's profile, each replaceable by an override kept per doctor under
// "signature_content_name" and "signature_content_subtitle". Saving announces the change on
// the SignatureContentBus.
//
// Event loop thread only. Reads never fail (a missing key is no override).

#include "models/auth/user_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace orvanta {

class Preferences;
class SignatureContentBus;

struct SignatureContentSettings
{
    std::optional<QString> nameOverride;
    std::optional<QString> subtitleOverride;

    bool operator==(const SignatureContentSettings &) const = default;
};

struct SignatureLines
{
    QString name;
    QString subtitle;

    bool operator==(const SignatureLines &) const = default;
};

class SignatureContentSettingsService
{
public:
    static constexpr const char *kNameKey = "signature_content_name";
    static constexpr const char *kSubtitleKey = "signature_content_subtitle";

    struct Deps
    {
        Preferences &prefs;
        // The signed-in doctor's key for a bare preference key.
        std::function<QString(const QString &bareKey)> scopedKey;
        SignatureContentBus &bus;
    };
    explicit SignatureContentSettingsService(Deps deps);

    QCoro::Task<SignatureContentSettings> load() const;
    // Stores both (an absent override removes its key), then notifies the bus.
    QCoro::Task<void> save(std::optional<QString> nameOverride, std::optional<QString> subtitleOverride) const;
    // The lines to show: profile, else fallback (name "Doctor" at worst), each replaced by a
    // non-blank override.
    QCoro::Task<SignatureLines> resolve(std::optional<UserModel> user, std::optional<QString> fallbackName,
                                        std::optional<QString> fallbackSubtitle) const;
    // Saves what the two fields show as overrides, leaving out what equals the profile.
    QCoro::Task<void> saveFromDisplayedText(QString name, QString subtitle, std::optional<UserModel> user) const;

    // The resolution on overrides already read.
    static SignatureLines resolveWith(const SignatureContentSettings &overrides, const std::optional<UserModel> &user,
                                      const std::optional<QString> &fallbackName,
                                      const std::optional<QString> &fallbackSubtitle);
    // The trimmed bio, else qualification and specialization (non-blank, trimmed) joined by ", ".
    static QString profileSubtitleFromUser(const UserModel &user);

private:
    Deps _deps;
};

} // namespace orvanta
