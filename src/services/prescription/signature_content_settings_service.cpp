#include "services/prescription/signature_content_settings_service.h"

#include "services/config/preferences.h"
#include "services/prescription/signature_content_bus.h"

namespace orvanta {

namespace {

QString profileName(const std::optional<UserModel> &user) { return user ? user->name.trimmed() : QString(); }

QString profileSubtitle(const std::optional<UserModel> &user)
{
    return user ? SignatureContentSettingsService::profileSubtitleFromUser(*user) : QString();
}

} // namespace

SignatureContentSettingsService::SignatureContentSettingsService(Deps deps) : _deps(std::move(deps)) {}

QCoro::Task<SignatureContentSettings> SignatureContentSettingsService::load() const
{
    const QString nameKey = _deps.scopedKey(QLatin1String(kNameKey));
    const QString subtitleKey = _deps.scopedKey(QLatin1String(kSubtitleKey));
    co_return SignatureContentSettings{_deps.prefs.getString(nameKey), _deps.prefs.getString(subtitleKey)};
}

QCoro::Task<void> SignatureContentSettingsService::save(std::optional<QString> nameOverride,
                                                        std::optional<QString> subtitleOverride) const
{
    const auto store = [this](const char *bare, const std::optional<QString> &value) {
        const QString key = _deps.scopedKey(QLatin1String(bare));
        if (value)
            _deps.prefs.setString(key, *value);
        else
            _deps.prefs.remove(key);
    };
    store(kNameKey, nameOverride);
    store(kSubtitleKey, subtitleOverride);
    _deps.bus.notify();
    co_return;
}

QString SignatureContentSettingsService::profileSubtitleFromUser(const UserModel &user)
{
    const QString bio = user.bio.value_or(QString()).trimmed();
    if (!bio.isEmpty())
        return bio;
    QStringList parts;
    for (const auto &part : {user.qualification, user.specialization}) {
        const QString t = part.value_or(QString()).trimmed();
        if (!t.isEmpty())
            parts.append(t);
    }
    return parts.join(QStringLiteral(", "));
}

SignatureLines SignatureContentSettingsService::resolveWith(const SignatureContentSettings &overrides,
                                                            const std::optional<UserModel> &user,
                                                            const std::optional<QString> &fallbackName,
                                                            const std::optional<QString> &fallbackSubtitle)
{
    SignatureLines lines;
    const QString fromProfile = profileName(user);
    const QString fallback = fallbackName.value_or(QString()).trimmed();
    lines.name = !fromProfile.isEmpty() ? fromProfile : !fallback.isEmpty() ? fallback : QStringLiteral("Doctor");
    const QString subtitle = profileSubtitle(user);
    lines.subtitle = !subtitle.isEmpty() ? subtitle : fallbackSubtitle.value_or(QString()).trimmed();
    if (overrides.nameOverride && !overrides.nameOverride->trimmed().isEmpty())
        lines.name = overrides.nameOverride->trimmed();
    if (overrides.subtitleOverride && !overrides.subtitleOverride->trimmed().isEmpty())
        lines.subtitle = overrides.subtitleOverride->trimmed();
    return lines;
}

QCoro::Task<SignatureLines> SignatureContentSettingsService::resolve(std::optional<UserModel> user,
                                                                     std::optional<QString> fallbackName,
                                                                     std::optional<QString> fallbackSubtitle) const
{
    const SignatureContentSettings overrides = co_await load();
    co_return resolveWith(overrides, user, fallbackName, fallbackSubtitle);
}

QCoro::Task<void> SignatureContentSettingsService::saveFromDisplayedText(QString name, QString subtitle,
                                                                         std::optional<UserModel> user) const
{
    name = name.trimmed();
    subtitle = subtitle.trimmed();
    const QString profile = profileName(user);
    const QString profileSub = profileSubtitle(user);
    std::optional<QString> nameOverride;
    if (!name.isEmpty() && !(!profile.isEmpty() && profile == name))
        nameOverride = name;
    std::optional<QString> subtitleOverride;
    if (!subtitle.isEmpty() && !(!profileSub.isEmpty() && profileSub == subtitle))
        subtitleOverride = subtitle;
    co_await save(nameOverride, subtitleOverride);
}

} // namespace orvanta
