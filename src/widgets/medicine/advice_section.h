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

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTimer;
class QToolButton;

namespace orvanta {

class BanglaInputProvider;
class PhoneticAutocompleteField;
class PhoneticBanglaService;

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

    void setSelected(const QStringList &advice);
    void setRemembered(const QStringList &advice);
    void setCustom(const QStringList &advice);
    void showSaved(const QString &advice); // the confirmation toast

    PhoneticAutocompleteField *field() const { return _field; }
    QListWidget *options() const { return _options; }
    // Runs the pending search now instead of after the typing pause.
    void flushSearch();

private:
    void rebuildChips();
    void refreshOptions();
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
    QLabel *_toast = nullptr;
    QTimer *_debounce = nullptr;
    QTimer *_toastTimer = nullptr;
};

} // namespace orvanta
