#pragma once
// One release offered by the update check, and the release that is installed.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace orvanta {

struct InstalledRelease
{
    QString version;
    int buildNumber = 1;
};

struct AppUpdateInfo
{
    // The answer carries the installer's SHA-256 digest under this key.
    static constexpr const char *kInstallerSha256Key = "installer_sha256";

    QString version;
    int buildNumber = 1;
    QString downloadUrl;
    std::optional<QString> storedFilename;
    std::optional<QString> releaseNotes;
    std::optional<QString> releaseDate;
    std::optional<QString> fileSize;
    bool isCritical = false;
    std::optional<QString> installerSha256;

    // "v<version> (build <n>)"
    QString displayLabel() const;

    // Throws FormatError when "version" or "download_url" is missing or a key has the wrong kind.
    static AppUpdateInfo fromJson(const QJsonObject &json);
    // An integer unchanged (Qt's JSON reader cannot tell 12.0 from 12); a text holding an
    // integer parsed; anything else (12.5, "abc", true) 1.
    static int parseBuildNumber(const QJsonValue &value);

    bool operator==(const AppUpdateInfo &) const = default;
};

} // namespace orvanta
