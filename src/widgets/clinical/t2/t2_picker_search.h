#pragma once
// The search of a template-2 picker, assembled from the capsule, its Create/clear suffix and
// the results drop-down:
// - the capsule's hint is "Search/Add <picker name>...";
// - while the text is not empty the capsule carries the Create/clear suffix;
// - while `search` answers results for the text they are listed in the drop-down;
// - typing puts the highlight back on the first result, Up and Down move it (while the Bangla
//   suggestions are closed); Enter toggles the highlighted result,
//   or creates the typed text as a custom item when nothing matches; a click on a result
//   toggles it;
// - a press outside the capsule and the drop-down clears a non-empty text.
//
// The picker places capsule() in its header; the drop-down floats over `surface`.

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QListWidget;
class QWidget;

namespace orvanta {

class BanglaInputProvider;
class T2CapsuleSearchField;
class T2SearchDropdownShell;

class T2PickerSearch : public QObject
{
    Q_OBJECT
public:
    struct Config
    {
        QString pickerName; // "Diagnosis", "On Examination", ...
        QString groupId; // "dx_t2_search", ...
        int dropdownWidth = 320;
        std::function<QStringList(const QString &)> search; // results for a non-blank text
    };

    // `bangla` outlives the search; the widgets are children of `surface`.
    T2PickerSearch(BanglaInputProvider &bangla, Config config, QWidget *surface);

    T2CapsuleSearchField *capsule() const { return _capsule; }
    T2SearchDropdownShell *dropdown() const { return _dropdown; }
    QListWidget *resultList() const { return _list; }
    QStringList results() const { return _results; }
    int highlighted() const { return _highlighted; }
    void setHighlighted(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void toggled(const QString &item);
    void created(const QString &text);

private:
    void onChanged(const QString &text);
    void onSubmitted(const QString &text);
    void create();

    Config _config;
    T2CapsuleSearchField *_capsule;
    T2SearchDropdownShell *_dropdown;
    QListWidget *_list;
    QStringList _results;
    int _highlighted = 0;
};

} // namespace orvanta
