#include "services/config/doctor_scoped_prefs.h"

#include "services/config/preferences.h"
#include "services/session/doctor_session_holder.h"

#include <QDebug>

namespace orvanta {

DoctorScopedPrefs::DoctorScopedPrefs(Preferences &prefs, DoctorSessionPtr session)
    : _prefs(prefs), _session(std::move(session))
{}

DoctorScopedPrefs::DoctorScopedPrefs(Preferences &prefs, const DoctorSessionHolder &doctor)
    : DoctorScopedPrefs(prefs, doctor.current())
{}

QString DoctorScopedPrefs::key(const QString &bareKey) const
{
    return DoctorSession::prefKeyFor(_session.get(), bareKey);
}

bool DoctorScopedPrefs::containsKey(const QString &bareKey) const { return _prefs.containsKey(key(bareKey)); }
std::optional<bool> DoctorScopedPrefs::getBool(const QString &bareKey) const { return _prefs.getBool(key(bareKey)); }
std::optional<int> DoctorScopedPrefs::getInt(const QString &bareKey) const { return _prefs.getInt(key(bareKey)); }
std::optional<double> DoctorScopedPrefs::getDouble(const QString &bareKey) const
{
    return _prefs.getDouble(key(bareKey));
}
std::optional<QString> DoctorScopedPrefs::getString(const QString &bareKey) const
{
    return _prefs.getString(key(bareKey));
}
std::optional<QStringList> DoctorScopedPrefs::getStringList(const QString &bareKey) const
{
    return _prefs.getStringList(key(bareKey));
}
bool DoctorScopedPrefs::setBool(const QString &bareKey, bool value) const
{
    return _prefs.setBool(key(bareKey), value);
}
bool DoctorScopedPrefs::setInt(const QString &bareKey, int value) const { return _prefs.setInt(key(bareKey), value); }
bool DoctorScopedPrefs::setDouble(const QString &bareKey, double value) const
{
    return _prefs.setDouble(key(bareKey), value);
}
bool DoctorScopedPrefs::setString(const QString &bareKey, const QString &value) const
{
    return _prefs.setString(key(bareKey), value);
}
bool DoctorScopedPrefs::setStringList(const QString &bareKey, const QStringList &value) const
{
    return _prefs.setStringList(key(bareKey), value);
}
bool DoctorScopedPrefs::remove(const QString &bareKey) const { return _prefs.remove(key(bareKey)); }

namespace {

const QStringList &settingsNames()
{
    static const QStringList names{
        QStringLiteral("indoor_prescription_settings"), QStringLiteral("prescription_ui_template_id"),
        QStringLiteral("print_patient_header_layout_v1"), QStringLiteral("medicine_column_settings"),
        QStringLiteral("duplicate_autopopup_suppressed"), QStringLiteral("history_group_subheadings"),
        QStringLiteral("side_rail_default_menu"), QStringLiteral("follow_up_auto_default"),
        QStringLiteral("rx_custom_design_enabled"),
    };
    return names;
}

const QStringList &settingsPrefixes()
{
    static const QStringList prefixes{
        QStringLiteral("layout_screen_"), QStringLiteral("layout_"), QStringLiteral("print_setting_"),
        QStringLiteral("print_show_"), QStringLiteral("print_"), QStringLiteral("prescription_"),
        QStringLiteral("t1_cat_vis_"), QStringLiteral("signature_content_"), QStringLiteral("signature_print_"),
        QStringLiteral("qr_"), QStringLiteral("history_tab_"), QStringLiteral("medicine_column_settings"),
        QStringLiteral("rx_section_style_"),
    };
    return prefixes;
}

const QStringList kRetiredKeys{QStringLiteral("print_show_ot_note")};

// The first kind that reads a value is written under the scoped key with the same kind.
bool copyValue(Preferences &prefs, const QString &bare, const QString &scoped)
{
    if (!prefs.containsKey(bare))
        return false;
    if (const auto v = prefs.getBool(bare); v && prefs.setBool(scoped, *v))
        return true;
    if (const auto v = prefs.getString(bare); v && prefs.setString(scoped, *v))
        return true;
    if (const auto v = prefs.getStringList(bare); v && prefs.setStringList(scoped, *v))
        return true;
    if (const auto v = prefs.getInt(bare); v && prefs.setInt(scoped, *v))
        return true;
    if (const auto v = prefs.getDouble(bare); v && prefs.setDouble(scoped, *v))
        return true;
    return false;
}

} // namespace

bool DoctorScopedPrefs::isSettingsBareKey(const QString &key)
{
    if (key.startsWith(QLatin1String("u_")))
        return false;
    if (settingsNames().contains(key))
        return true;
    for (const QString &prefix : settingsPrefixes()) {
        if (key.startsWith(prefix))
            return true;
    }
    return false;
}

QCoro::Task<void> DoctorScopedPrefs::migrateLegacy() const
{
    if (!_session)
        co_return;
    const QString user = _session->userId();
    Preferences &prefs = _prefs;
    for (const QString &retired : kRetiredKeys) {
        prefs.remove(retired);
        prefs.remove(key(retired));
    }
    int copied = 0;
    const QStringList snapshot = prefs.getKeys();
    for (const QString &bare : snapshot) {
        if (!isSettingsBareKey(bare))
            continue;
        const QString scoped = key(bare);
        if (scoped == bare || prefs.containsKey(scoped))
            continue;
        if (copyValue(prefs, bare, scoped))
            ++copied;
    }
    if (copied > 0)
        qInfo().noquote() << "DoctorScopedPrefs: migrated " + QString::number(copied) + " legacy settings keys → u_"
                + user + "_*";
}

} // namespace orvanta
