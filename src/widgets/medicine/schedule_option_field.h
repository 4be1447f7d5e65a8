#pragma once
// The remembered-option field of a schedule row (unit, route, frequency, device, area): a
// small phonetic text field whose chip card offers the built-in options of its type and the
// doctor's own, most used first. A chip sets the value and counts its use; Enter, the card's
// create chip or leaving the field keeps a new text as the doctor's own option. While Bangla
// typing is on, romanised typing becomes Bangla and phonetic suggestions replace the card.

#include "services/medicine/option_lists.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>

#include <functional>

class QLineEdit;
class QListWidget;
class QToolButton;

namespace orvanta {

class OptionMemoryService;
class ScheduleOptionCard;

class ScheduleOptionField : public PhoneticAutocompleteField
{
    Q_OBJECT
public:
    // `memory` may be null: the built-in options only, nothing remembered.
    ScheduleOptionField(OptionType type, OptionMemoryService *memory, BanglaInputProvider &bangla, bool english,
                        QWidget *parent = nullptr);
    ~ScheduleOptionField() override;

    QLineEdit *lineEdit() const;
    void setPlaceholderText(const QString &text);
    // The owner's value; the text follows unless the doctor is typing.
    void setValue(const QString &value);
    QStringList options() const { return _options; }
    QFrame *chips() const;
    // A chip's click: chooses the text, or clears the value when it is the current one.
    void choose(const QString &text);

    std::function<void(const QString &)> onChanged;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> loadOptions();
    void applyAccent();
    QCoro::Task<void> create(QString text);
    void select(const QString &text);
    void deselect();
    void report(const QString &text);
    void onTyped(const QString &text);
    void onEnter(const QString &text);
    void onLeft();
    void onSuggestions(const QList<PhoneticSuggestion> &suggestions);
    bool dismissOnOutsidePress(QEvent *event);
    void showChips();
    void hideChips();
    void placeChips();
    void setShownText(const QString &text);

    OptionType _type;
    OptionMemoryService *_memory;
    bool _english;
    QString _value; // the owner's
    QString _selected; // the last value chosen in or given to the field
    QString _query;
    bool _showAllRows = false;
    bool _settingText = false;
    QStringList _options;
    QPointer<ScheduleOptionCard> _chips;
    QPointer<QListWidget> _hookedSuggestions;
    QToolButton *_arrow = nullptr;
};

} // namespace orvanta
