#pragma once
// Small settings services: the login screen's custom picture, the page the side rail opens
// first, the indoor (ward) prescription's print settings, and the mail placeholder.
// Static members only; event loop thread.

#include "models/settings/indoor_prescription_settings.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

// The side of the window on which a column of side rail icons stands.
enum class AppIconRailEdge { start, end };

class LoginImageService
{
public:
    LoginImageService() = delete;
    static constexpr const char *kPathKey = "custom_login_image_path";

    // Copies the picked file unchanged to "<documents>/login_images/custom_login_image.png".
    static QCoro::Task<bool> saveCustomImage(QString pickedFile);
    // The stored path while its file exists; the preference stays when the file vanished.
    static QCoro::Task<std::optional<QString>> getCustomImagePath();
    static QCoro::Task<bool> deleteCustomImage();
};

class SideRailDefaultService
{
public:
    SideRailDefaultService() = delete;
    static constexpr const char *kKey = "side_rail_default_menu"; // per doctor
    static inline const QString kFallback = QStringLiteral("Appointment");

    static QCoro::Task<QString> getDefaultMenu();
    static QCoro::Task<void> setDefaultMenu(QString title);
    // The saved page when offered, else "Appointment" when offered, else the first offered.
    static QString resolve(const QString &saved, const QStringList &available);
    static QCoro::Task<QString> getResolvedDefault(QStringList available);
};

class IndoorPrescriptionSettingsService
{
public:
    IndoorPrescriptionSettingsService() = delete;
    static constexpr const char *kKey = "indoor_prescription_settings"; // per doctor

    // The current doctor's settings (defaults when none are stored). Kept in memory per
    // doctor key, so a change of doctor never returns the previous doctor's settings.
    // Throws FormatError for a stored text that is not valid settings JSON.
    static QCoro::Task<IndoorPrescriptionSettings> getSettings();
    static QCoro::Task<void> saveSettings(IndoorPrescriptionSettings settings);
    static void resetForTesting();
};

class MailService
{
public:
    static MailService &instance();
    // Called by the local data clearing; nothing to clear.
    void clearForLogout() {}

private:
    MailService() = default;
};

} // namespace orvanta
