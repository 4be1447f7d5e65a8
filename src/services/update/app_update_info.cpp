#include "services/update/app_update_info.h"

#include "models/json_error.h"

#include <QVariant>

#include <limits>

namespace orvanta {

namespace {

QString requiredText(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (!v.isString())
        throw FormatError(QStringLiteral("AppUpdateInfo: \"%1\" must be text").arg(QLatin1String(key)));
    return v.toString();
}

std::optional<QString> optionalText(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString())
        throw FormatError(QStringLiteral("AppUpdateInfo: \"%1\" must be text").arg(QLatin1String(key)));
    return v.toString();
}

} // namespace

QString AppUpdateInfo::displayLabel() const
{
    return QStringLiteral("v%1 (build %2)").arg(version).arg(buildNumber);
}

int AppUpdateInfo::parseBuildNumber(const QJsonValue &value)
{
    if (value.isDouble()) {
        // Qt's reader keeps integral numbers as integers (12 and 12.0 alike); a number with a
        // fraction is no build number.
        const QVariant v = value.toVariant();
        if (v.typeId() == QMetaType::LongLong) {
            const qint64 n = v.toLongLong();
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                return int(n);
        }
        return 1;
    }
    if (value.isString()) {
        bool ok = false;
        const int n = value.toString().trimmed().toInt(&ok);
        return ok ? n : 1;
    }
    return 1;
}

AppUpdateInfo AppUpdateInfo::fromJson(const QJsonObject &json)
{
    AppUpdateInfo info;
    info.version = requiredText(json, "version");
    info.buildNumber = parseBuildNumber(json.value(QLatin1String("build_number")));
    info.downloadUrl = requiredText(json, "download_url");
    info.storedFilename = optionalText(json, "stored_filename");
    info.releaseNotes = optionalText(json, "release_notes");
    info.releaseDate = optionalText(json, "release_date");
    info.fileSize = optionalText(json, "file_size");
    const QJsonValue critical = json.value(QLatin1String("is_critical"));
    if (!critical.isUndefined() && !critical.isNull() && !critical.isBool())
        throw FormatError(QStringLiteral("AppUpdateInfo: \"is_critical\" must be a boolean"));
    info.isCritical = critical.toBool(false);
    info.installerSha256 = optionalText(json, kInstallerSha256Key);
    return info;
}

} // namespace orvanta
