#include "services/settings/small_settings_services.h"

#include "services/config/app_folders.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/config/preferences.h"
#include "services/session/doctor_session_holder.h"

#include <QDebug>
#include <QDir>
#include <QFile>

namespace orvanta {

// --- LoginImageService ----------------------------------------------------------------

QCoro::Task<bool> LoginImageService::saveCustomImage(QString pickedFile)
{
    try {
        const QString folder = QDir(AppFolders::documents()).filePath(QStringLiteral("login_images"));
        if (!QDir().mkpath(folder))
            throw std::runtime_error("cannot create " + folder.toStdString());
        const QString target = QDir(folder).filePath(QStringLiteral("custom_login_image.png"));
        if (!QFile::exists(pickedFile))
            throw std::runtime_error("picked file does not exist");
        // Copy beside first so that a failed copy never loses the earlier picture.
        const QString temp = target + QStringLiteral(".new");
        QFile::remove(temp);
        if (!QFile::copy(pickedFile, temp))
            throw std::runtime_error("copy failed");
        QFile::remove(target);
        if (!QFile::rename(temp, target))
            throw std::runtime_error("replace failed");
        if (!_deps.prefs.setString(QString::fromLatin1(kPathKey), target))
            throw std::runtime_error("preference write failed");
        qDebug().noquote() << "✅ Custom login image saved: " + target;
        co_return true;
    } catch (const std::exception &e) {
        qWarning().noquote() << "❌ Error saving custom login image: " + QString::fromUtf8(e.what());
        co_return false;
    }
}

QCoro::Task<std::optional<QString>> LoginImageService::getCustomImagePath()
{
    const auto path = _deps.prefs.getString(QString::fromLatin1(kPathKey));
    if (path && QFile::exists(*path))
        co_return path;
    co_return std::nullopt;
}

QCoro::Task<bool> LoginImageService::deleteCustomImage()
{
    const auto path = _deps.prefs.getString(QString::fromLatin1(kPathKey));
    if (path && QFile::exists(*path) && !QFile::remove(*path)) {
        qWarning().noquote() << "❌ Error deleting custom login image: cannot remove " + *path;
        co_return false;
    }
    _deps.prefs.remove(QString::fromLatin1(kPathKey));
    co_return true;
}

// --- SideRailDefaultService -------------------------------------------------------------

QCoro::Task<QString> SideRailDefaultService::getDefaultMenu() const
{
    const auto v = DoctorScopedPrefs(_deps.prefs, _deps.doctor).getString(QString::fromLatin1(kKey));
    co_return (v && !v->isEmpty()) ? *v : kFallback;
}

QCoro::Task<void> SideRailDefaultService::setDefaultMenu(QString title)
{
    DoctorScopedPrefs(_deps.prefs, _deps.doctor).setString(QString::fromLatin1(kKey), title);
    co_return;
}

QString SideRailDefaultService::resolve(const QString &saved, const QStringList &available)
{
    if (available.contains(saved))
        return saved;
    if (available.contains(kFallback))
        return kFallback;
    return available.isEmpty() ? kFallback : available.first();
}

QCoro::Task<QString> SideRailDefaultService::getResolvedDefault(QStringList available) const
{
    auto reading = getDefaultMenu();
    const QString saved = co_await reading;
    co_return resolve(saved, available);
}

// --- IndoorPrescriptionSettingsService ---------------------------------------------------

QCoro::Task<IndoorPrescriptionSettings> IndoorPrescriptionSettingsService::getSettings()
{
    const QString key = DoctorScopedPrefs(_deps.prefs, _deps.doctor).key(QString::fromLatin1(kKey));
    if (_cachedKey == key)
        co_return IndoorPrescriptionSettings(_cached);
    const auto stored = _deps.prefs.getString(key);
    IndoorPrescriptionSettings s = stored ? IndoorPrescriptionSettings::fromJsonString(*stored) : IndoorPrescriptionSettings();
    _cachedKey = key;
    _cached = s;
    co_return s;
}

QCoro::Task<void> IndoorPrescriptionSettingsService::saveSettings(IndoorPrescriptionSettings settings)
{
    const QString key = DoctorScopedPrefs(_deps.prefs, _deps.doctor).key(QString::fromLatin1(kKey));
    _deps.prefs.setString(key, settings.toJsonString());
    _cachedKey = key;
    _cached = settings;
    co_return;
}

// --- MailService ----------------------------------------------------------------------

} // namespace orvanta
