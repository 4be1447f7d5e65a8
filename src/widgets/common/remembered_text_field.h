#pragma once
// A single-line field that offers what was typed before: a list of remembered values under
// the field, filtered while the doctor types, driven by the arrow keys, Enter and Escape, and
// opened unfiltered from the drop-down arrow at its end.
//
// The field is its own text holder. It stores nothing itself: the caller answers the
// candidate values for a text (`suggestionsFor`), makes them available (`loader`, run once at
// creation and again by the arrow while not loaded) and records the text when focus leaves
// (`onCommit`, given the trimmed text, also when empty). `onChanged` hears every edit and
// every chosen value. Choosing a value does not commit.
//
// The list is a child of the field's window, drawn just below the field and exactly as wide;
// rows are 32 high, at most three visible. Object names: "rememberedTextField",
// "rememberedList", and the arrow action "rememberedArrow".

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAction;


namespace orvanta {

class RememberedTextField : public QLineEdit
{
    Q_OBJECT
public:
    struct Options
    {
        std::function<QStringList(const QString &)> suggestionsFor;
        std::function<QCoro::Task<void>()> loader;
        std::function<void(const QString &)> onCommit;
        std::function<void(const QString &)> onChanged;
    };

    explicit RememberedTextField(Options options, QWidget *parent = nullptr);
    ~RememberedTextField() override;

    static constexpr int kRowHeight = 32;
    static constexpr int kVisibleRows = 3;

    bool isLoaded() const { return _loaded; }
    bool isListShown() const;
    QStringList suggestions() const { return _suggestions; }
    int highlightedIndex() const { return _highlight; }
    QListWidget *list() const { return _list; }
    QAction *arrowAction() const { return _arrow; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    QCoro::Task<void> startLoading();
    QCoro::Task<void> _toggleFromArrow();
    void _refresh();
    void _onTextChanged();
    void _moveHighlight(int step);
    void _select(int index);
    void setSuggestions(const QStringList &values);
    void showList();
    void hideList();
    void placeList();

    Options _options;
    QPointer<QListWidget> _list;
    QAction *_arrow;
    QStringList _suggestions;
    int _highlight = -1;
    bool _selecting = false;
    bool _loaded = false;
};

} // namespace orvanta
