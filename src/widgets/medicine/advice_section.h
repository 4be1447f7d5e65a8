#pragma once
// The advice row of the medicine line editor: a search-and-add field with phonetic Bangla help,
// a "Create" button, the chips of the line's advice, and the list of advice to pick (phonetic
// suggestions of romanised typing, this medicine's remembered advice, the doctor's custom
// advice, built-in phrases and instructions). It keeps no advice of its own; its owner adds,
// removes and creates, and hands the lists back.

#include <QFrame>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTimer;
class QToolButton;

namespace orvanta {

class BanglaInputProvider;
class PhoneticAutocompleteField;
class PhoneticBanglaService;
struct AdviceCategoryGroup;

class AdviceSection : public QFrame
{
    Q_OBJECT
public:
    struct Callbacks
    {
        std::function<void(const QString &)> add;
        std::function<void(const QString &)> remove;
        std::function<void(const QString &)> create; // new text becomes custom advice
    };
    AdviceSection(BanglaInputProvider &bangla, const PhoneticBanglaService &phonetic, bool english,
                  Callbacks callbacks, QWidget *parent = nullptr);
    ~AdviceSection() override; // takes its toast off the window

    void setSelected(const QStringList &advice);
    void setRemembered(const QStringList &advice);
    void setCustom(const QStringList &advice);
    // The confirmation toast, centred 80 above the window's bottom edge; replaces one shown.
    void showSaved(const QString &advice);

    PhoneticAutocompleteField *field() const { return _field; }
    QListWidget *options() const { return _options; }
    // After an advice joined the line: typed text stays, selected, so the next key replaces it.
    void selectTyped();
    // Runs the pending search now instead of after the typing pause.
    void flushSearch();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QColor accent() const;
    void rebuildChips();
    void refreshOptions();
    void addOption(const QString &text, const QString &shown, int kind);
    QWidget *categoryTabs(const QList<AdviceCategoryGroup> &groups);
    void choose(QListWidgetItem *item);

    const PhoneticBanglaService &_phonetic;
    bool _english;
    Callbacks _callbacks;
    QStringList _selected;
    QStringList _remembered;
    QStringList _custom;
    PhoneticAutocompleteField *_field = nullptr;
    QToolButton *_create = nullptr;
    QWidget *_chips = nullptr;
    QListWidget *_options = nullptr;
    QPointer<QLabel> _toast; // on the window, at most one
    QTimer *_debounce = nullptr;
    std::optional<QString> _category; // the chosen instruction tab; none: all
};

} // namespace orvanta
