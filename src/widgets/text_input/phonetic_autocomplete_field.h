#pragma once
// A text control for free text that may be Bangla. While Bangla typing is on, Latin
// keystrokes become Bangla through the phonetic formatter, and 110 ms after the last change
// word, conjunct and phrase suggestions appear in a floating list under (or above) the field,
// or in a panel under it. Arrow keys move the highlight, Tab or Enter after arrows accepts,
// Escape closes.
//
// The editor is a QLineEdit for one line, else a QPlainTextEdit; callers read and write the
// text through editor().

#include "services/text/phonetic_suggestion.h"
#include "widgets/text_input/phonetic_input_layer.h"

#include <QList>
#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <optional>


class QListWidget;
class QTimer;

namespace orvanta {

class BanglaInputProvider;
class BanglaTypingHelperButton;

class PhoneticAutocompleteField : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        bool showSuggestions = true;
        bool inlineSuggestions = false;
        bool showBanglaHelper = false;
        int maxLines = 1;
        bool autofocus = false;
        int overlayWidth = 260;
        std::optional<bool> banglaEnabled;               // overrides the application-wide switch
        PhoneticTextInputFormatter *formatter = nullptr;  // caller-owned; else the field's own
        bool borderless = false;                         // the caller's "no border" decoration
    };

    // `bangla` is the application-wide typing switch; it outlives the field.
    explicit PhoneticAutocompleteField(BanglaInputProvider &bangla, QWidget *parent = nullptr);
    PhoneticAutocompleteField(BanglaInputProvider &bangla, const Options &options, QWidget *parent = nullptr);
    ~PhoneticAutocompleteField() override;

    QWidget *editor() const { return _editor; }
    QString text() const;
    void setText(const QString &text);
    PhoneticTextInputFormatter *formatter() const { return _layer->formatter(); }

    QList<PhoneticSuggestion> suggestions() const { return _suggestions; }
    int highlightedIndex() const { return _highlighted; }
    bool isOverlayOpen() const;
    bool opensAbove() const { return _opensAbove; }
    QFrame *overlay() const { return _overlay; }
    QListWidget *inlinePanel() const { return _inlinePanel; }

    // Replaces the current word (and the completed words it spans) with `s`.
    void acceptSuggestion(const PhoneticSuggestion &s);

Q_SIGNALS:
    void suggestionsChanged(const QList<orvanta::PhoneticSuggestion> &suggestions);
    void changed(const QString &text);
    void submitted(const QString &text);
    void editingComplete();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool banglaEnabled() const;
    bool shouldSuggest() const { return banglaEnabled() && _options.showSuggestions; }
    void onTextChanged(const QString &text);
    void refreshSuggestions();
    void emptyOutcome();
    void showOverlay();
    void removeOverlay();
    void positionOverlay();
    void fillList(QListWidget *list);
    void setHighlighted(int index);
    void acceptLater(int row);
    void onModeChanged();
    void updateChrome();
    bool handleKey(QKeyEvent *event);
    void handleSubmitted();

    BanglaInputProvider &_bangla;
    Options _options;
    QWidget *_editor = nullptr;
    PhoneticInputLayer *_layer = nullptr;
    BanglaTypingHelperButton *_helperButton = nullptr;
    QListWidget *_inlinePanel = nullptr;
    QPointer<QFrame> _overlay;
    QListWidget *_overlayList = nullptr;
    QTimer *_debounce = nullptr;
    QList<PhoneticSuggestion> _suggestions;
    int _highlighted = 0;
    bool _navigated = false;
    bool _pointerInList = false;
    bool _opensAbove = false;
};

} // namespace orvanta
