#include "services/config/preferences.h"

#include "services/config/app_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

namespace orvanta {

namespace {

std::unique_ptr<Preferences> &slot()
{
    static std::unique_ptr<Preferences> current;
    return current;
}

} // namespace

Preferences::Preferences(const QString &iniPath)
{
    AppFolders::ensurePrivateFolder(QFileInfo(iniPath).absolutePath());
    // The file holds doctors' settings: the user's alone. Made so before the first write, as
    // each write replaces the file keeping the permissions it finds.
    QFile file(iniPath);
    if (!file.exists())
        file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    else
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.close();
    _settings = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}

Preferences::~Preferences() = default;

QString Preferences::defaultFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("preferences.ini"));
}

Preferences &Preferences::instance()
{
    auto &current = slot();
    if (!current)
        current.reset(new Preferences(defaultFilePath()));
    return *current;
}

QCoro::Task<Preferences *> Preferences::getInstance()
{
    co_return &instance();
}

void Preferences::useFileForTesting(const QString &iniPath)
{
    slot().reset(new Preferences(iniPath));
}

bool Preferences::containsKey(const QString &key) const
{
    return _settings->contains(key);
}

QStringList Preferences::getKeys() const
{
    return _settings->allKeys();
}

std::optional<QVariant> Preferences::raw(const QString &key) const
{
    if (!_settings->contains(key))
        return std::nullopt;
    return _settings->value(key);
}

std::optional<bool> Preferences::getBool(const QString &key) const
{
    const auto v = raw(key);
    if (!v)
        return std::nullopt;
    if (v->typeId() == QMetaType::Bool)
        return v->toBool();
    const QString text = v->toString().trimmed().toLower();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

std::optional<int> Preferences::getInt(const QString &key) const
{
    const auto v = raw(key);
    if (!v || v->typeId() == QMetaType::QStringList)
        return std::nullopt;
    bool ok = false;
    const int value = v->toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> Preferences::getDouble(const QString &key) const
{
    const auto v = raw(key);
    if (!v || v->typeId() == QMetaType::QStringList)
        return std::nullopt;
    bool ok = false;
    const double value = v->toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<QString> Preferences::getString(const QString &key) const
{
    const auto v = raw(key);
    if (!v || v->typeId() == QMetaType::QStringList)
        return std::nullopt;
    return v->toString();
}

std::optional<QStringList> Preferences::getStringList(const QString &key) const
{
    const auto v = raw(key);
    if (!v)
        return std::nullopt;
    if (v->typeId() == QMetaType::QStringList)
        return v->toStringList();
    if (!v->isValid())
        return QStringList();
    return QStringList{v->toString()};
}

bool Preferences::write(const QString &key, const QVariant &value)
{
    _settings->setValue(key, value);
    _settings->sync();
    return _settings->status() == QSettings::NoError;
}

bool Preferences::setBool(const QString &key, bool value) { return write(key, value); }
bool Preferences::setInt(const QString &key, int value) { return write(key, value); }
// Shortest text that reads back as the same double.
bool Preferences::setDouble(const QString &key, double value)
{
    return write(key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}
bool Preferences::setString(const QString &key, const QString &value) { return write(key, value); }
bool Preferences::setStringList(const QString &key, const QStringList &value) { return write(key, value); }

bool Preferences::remove(const QString &key)
{
    _settings->remove(key);
    _settings->sync();
    return _settings->status() == QSettings::NoError;
}

bool Preferences::setValues(const QList<QPair<QString, QVariant>> &values)
{
    QList<QPair<QString, std::optional<QVariant>>> before;
    before.reserve(values.size());
    for (const auto &[key, value] : values) {
        before.append({key, raw(key)});
        if (value.typeId() == QMetaType::Double)
            _settings->setValue(key, QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
        else
            _settings->setValue(key, value);
    }
    _settings->sync();
    if (_settings->status() == QSettings::NoError)
        return true;
    // Undone in reverse, so a key named twice ends at its first earlier value.
    for (auto it = before.crbegin(); it != before.crend(); ++it) {
        if (it->second)
            _settings->setValue(it->first, *it->second);
        else
            _settings->remove(it->first);
    }
    return false;
}

bool Preferences::clear()
{
    _settings->clear();
    _settings->sync();
    return _settings->status() == QSettings::NoError;
}

} // namespace orvanta
