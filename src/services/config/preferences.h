#pragma once
// The platform key-value preferences store: one INI file in the application-support folder.
//
// Values are typed on the way in (bool, int, double, text, list of texts). The INI format keeps
// them as text, so the typed getters convert on the way out and give std::nullopt both for an
// absent key and for a stored value that does not read as the asked kind (a getInt on "abc").
// Writes go to the file at once; a setter returns false when the file could not be written.
// The file and its folder are the user's alone (0600, 0700).
// Used from the event loop thread only.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

namespace orvanta {

class Preferences
{
public:
    // The process-wide store, opened on first use.
    static Preferences &instance();
    // The asynchronous way of obtaining the store; completes at once.
    static QCoro::Task<Preferences *> getInstance();

    // Test hook: from now on the store is the INI file at `iniPath` (created when missing).
    // References to the previous store dangle afterwards; callers fetch instance() per use.
    static void useFileForTesting(const QString &iniPath);

    // The file the store writes, by default "preferences.ini" in the application-support folder.
    static QString defaultFilePath();

    // The store of the INI file at `iniPath` (created when missing). One object per file: two
    // over the same file do not see each other's writes.
    explicit Preferences(const QString &iniPath);

    bool containsKey(const QString &key) const;
    QStringList getKeys() const;

    std::optional<bool> getBool(const QString &key) const;
    std::optional<int> getInt(const QString &key) const;
    std::optional<double> getDouble(const QString &key) const;
    std::optional<QString> getString(const QString &key) const;
    // A single stored text reads as a one-element list.
    std::optional<QStringList> getStringList(const QString &key) const;

    bool setBool(const QString &key, bool value);
    bool setInt(const QString &key, int value);
    bool setDouble(const QString &key, double value);
    bool setString(const QString &key, const QString &value);
    bool setStringList(const QString &key, const QStringList &value);
    bool remove(const QString &key);
    bool clear();

    // A group of keys in one write: every value set, then one write of the file. When the file
    // cannot be written the keys get their earlier values back and the result is false, so a
    // reader never sees half a group. Doubles are kept as setDouble keeps them.
    bool setValues(const QList<QPair<QString, QVariant>> &values);

    Preferences(const Preferences &) = delete;
    Preferences &operator=(const Preferences &) = delete;
    ~Preferences();

private:
    std::optional<QVariant> raw(const QString &key) const;
    bool write(const QString &key, const QVariant &value);

    std::unique_ptr<QSettings> _settings;
};

} // namespace orvanta
