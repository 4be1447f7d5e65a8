#pragma once
// The doctor's switch that shows and prints the Bangla lines of plan and treatment-plan
// entries (an entry's first line is English, further lines its Bangla form). Stored in the
// preference "plan_catalogue_show_bn". Event loop thread only.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

namespace orvanta {

class Preferences;

// changed() fires only when the value really changes.
class PlanBanglaLines : public QObject
{
    Q_OBJECT
public:
    // `prefs` outlives this.
    explicit PlanBanglaLines(Preferences &prefs, QObject *parent = nullptr);

    bool showBn() const { return _value; }
    // Reads the preference (absent: false), takes it as the value and returns it.
    QCoro::Task<bool> load();
    // Sets the value, then stores the preference.
    QCoro::Task<void> save(bool value);
    // The stored choice (absent: false), for a reader that needs no notice.
    static bool storedValue(const Preferences &prefs);

    // Bangla block U+0980..U+09FF or the danda marks U+0964/U+0965.
    static bool containsBangla(const QString &text);
    // With Bangla shown the entry as is, else its first line without trailing white space.
    static QString visibleEntry(const QString &entry, bool showBangla);
    // With Bangla shown the list as is, else the visible entries without blank and
    // Bangla-only ones.
    static QStringList forPrint(const QStringList &entries, bool showBangla);

Q_SIGNALS:
    void changed(bool value);

private:
    void setValue(bool value);

    Preferences &_prefs;
    bool _value = false;
};

} // namespace orvanta
