#pragma once
// A preferences file in a temporary folder and a doctor to scope its keys by, switchable
// mid-test ("" is nobody signed in).

#include "services/config/preferences.h"
#include "services/print/prefs_scope.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <memory>

namespace orvanta::test {

class DoctorPrefs
{
public:
    DoctorPrefs() { Preferences::useFileForTesting(iniPath()); }

    Preferences &prefs() const { return Preferences::instance(); }
    std::function<QString(const QString &)> scopedKey() const
    {
        return [doctor = _doctor](const QString &bare) {
            return doctor->isEmpty() ? bare : QStringLiteral("u_") + *doctor + QLatin1Char('_') + bare;
        };
    }
    PrefsScope scope() const { return PrefsScope(prefs(), scopedKey()); }
    void signIn(const QString &doctorId) { *_doctor = doctorId; }
    QString k(const QString &bare) const { return scopedKey()(bare); }

    // The next writes of the file fail: a plain file stands where its folder was (permissions
    // would not stop root, and a missing folder is made again).
    void breakTheFile() const
    {
        QDir(folder()).removeRecursively();
        QFile blocker(folder());
        blocker.open(QIODevice::WriteOnly);
    }

private:
    QString folder() const { return _dir.file(QStringLiteral("prefs")); }
    QString iniPath() const { return folder() + QStringLiteral("/prefs.ini"); }

    TempDir _dir;
    std::shared_ptr<QString> _doctor = std::make_shared<QString>(QStringLiteral("7"));
};

} // namespace orvanta::test
