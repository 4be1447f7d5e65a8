#pragma once
// The doctor's switch that shows and prints the Bangla lines of plan and treatment-plan
// entries (an entry's first line is English, further lines its Bangla form). Stored in the
// preference "plan_catalogue_show_bn". Event loop thread only.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

namespace orvanta {

// The observable value; changed() fires only when the value really changes.
class PlanBanglaLinesValue : public QObject
{
    Q_OBJECT
public:
    bool value() const { return _value; }
    void setValue(bool value);

Q_SIGNALS:
    void changed(bool value);

private:
    bool _value = false;
};

class PlanBanglaLines
{
public:
    static PlanBanglaLinesValue &listenable();
    static bool showBn() { return listenable().value(); }

    // Reads the preference (absent: false) into listenable() and returns it.
    static QCoro::Task<bool> load();
    // Sets listenable(), then stores the preference.
    static QCoro::Task<void> save(bool value);

    // Bangla block U+0980..U+09FF or the danda marks U+0964/U+0965.
    static bool containsBangla(const QString &text);
    // With Bangla shown the entry as is, else its first line without trailing white space.
    static QString visibleEntry(const QString &entry, bool showBangla);
    // With Bangla shown the list as is, else the visible entries without blank and
    // Bangla-only ones.
    static QStringList forPrint(const QStringList &entries, bool showBangla);
};

} // namespace orvanta
