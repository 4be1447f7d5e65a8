#pragma once
// Small settings services: the login screen's custom picture, the page the side rail opens
// first, the indoor (ward) prescription's print settings, and the mail placeholder.
// Event loop thread.

#include "models/settings/indoor_prescription_settings.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class DoctorSessionHolder;
class Preferences;

// The side of the window on which a column of side rail icons stands.
enum class AppIconRailEdge { start, end };

class LoginImageService
{
public:
    static constexpr const char *kPathKey = "custom_login_image_path";

    struct Deps
    {
        // Where the picture's path is kept; outlives this.
        Preferences &prefs;
    };
    explicit LoginImageService(Deps deps) : _deps(deps) {}

    // Copies the picked file unchanged to "<documents>/login_images/custom_login_image.png".
    QCoro::Task<bool> saveCustomImage(QString pickedFile);
    // The stored path while its file exists; the preference stays when the file vanished.
    QCoro::Task<std::optional<QString>> getCustomImagePath();
    QCoro::Task<bool> deleteCustomImage();

private:
    Deps _deps;
};

// Both per doctor: they read and write the keys of the doctor signed in when called.
struct DoctorSettingsDeps
{
    Preferences &prefs;
    const DoctorSessionHolder &doctor;
};

class SideRailDefaultService
{
public:
    static constexpr const char *kKey = "side_rail_default_menu"; // per doctor
    static inline const QString kFallback = QStringLiteral("Appointment");

    explicit SideRailDefaultService(DoctorSettingsDeps deps) : _deps(deps) {}

    QCoro::Task<QString> getDefaultMenu() const;
    QCoro::Task<void> setDefaultMenu(QString title);
    // The saved page when offered, else "Appointment" when offered, else the first offered.
    static QString resolve(const QString &saved, const QStringList &available);
    QCoro::Task<QString> getResolvedDefault(QStringList available) const;

private:
    DoctorSettingsDeps _deps;
};

class IndoorPrescriptionSettingsService
{
public:
    static constexpr const char *kKey = "indoor_prescription_settings"; // per doctor

    explicit IndoorPrescriptionSettingsService(DoctorSettingsDeps deps) : _deps(deps) {}

    // The current doctor's settings (defaults when none are stored). Kept in memory per
    // doctor key, so a change of doctor never returns the previous doctor's settings.
    // Throws FormatError for a stored text that is not valid settings JSON.
    QCoro::Task<IndoorPrescriptionSettings> getSettings();
    QCoro::Task<void> saveSettings(IndoorPrescriptionSettings settings);

private:
    DoctorSettingsDeps _deps;
    std::optional<QString> _cachedKey;
    IndoorPrescriptionSettings _cached;
};

class MailService
{
public:
    // Called by the local data clearing; nothing to clear.
    void clearForLogout() {}
};

} // namespace orvanta
