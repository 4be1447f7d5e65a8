#pragma once
// The remembered-option field of a schedule row (unit, route, frequency, device, area): a
// small text field whose chips offer the built-in options of its type and the doctor's own,
// most used first. A chip sets the value and counts its use; Enter or leaving the field keeps a
// new text as the doctor's own option. Every value goes to the owner at once.

#include "services/medicine/option_lists.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace orvanta {

class OptionMemoryService;

class ScheduleOptionField : public QLineEdit
{
    Q_OBJECT
public:
    // `memory` may be null: the built-in options only, nothing remembered.
    ScheduleOptionField(OptionType type, OptionMemoryService *memory, bool english, QWidget *parent = nullptr);
    ~ScheduleOptionField() override;

    // The owner's value; the text follows unless the doctor is typing.
    void setValue(const QString &value);
    QStringList options() const { return _options; }
    QFrame *chips() const;
    // Chooses a text as a chip click does.
    void choose(const QString &text);

    std::function<void(const QString &)> onChanged;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCoro::Task<void> loadOptions();
    QCoro::Task<void> keep(QString text);
    void showChips();
    void hideChips();
    void fillChips();

    OptionType _type;
    OptionMemoryService *_memory;
    bool _english;
    QString _value;
    QStringList _options;
    QPointer<QFrame> _chips;
};

} // namespace orvanta
