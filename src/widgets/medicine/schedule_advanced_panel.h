#pragma once
// The advanced panel of one phase: pills for alternate days, the "this way" clause and
// without end; while alternate days is on, the "every N units" clause; and seven weekday
// chips. It holds no values: each click goes to the owner, which edits its draft and hands
// the phase back through setRow.

#include "models/medicine/schedules/schedule_row_data.h"

#include <QFrame>
#include <QList>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace orvanta {

class BanglaInputProvider;
class BanglaNumberPicker;
class OptionMemoryService;
class ScheduleOptionField;

class ScheduleAdvancedPanel : public QFrame
{
    Q_OBJECT
public:
    struct Callbacks
    {
        std::function<void()> toggleAlternateDays;
        std::function<void()> toggleRepeatClause;
        std::function<void()> toggleContinue;
        std::function<void(const QString &)> tillNumberChanged;
        std::function<void(const QString &)> tillUnitChanged;
        std::function<void(int day)> weekdayClicked;
    };

    // `options` may be null: the till unit offers its built-in options only.
    ScheduleAdvancedPanel(bool english, OptionMemoryService *options, BanglaInputProvider &bangla, Callbacks callbacks,
                          QWidget *parent = nullptr);

    void setRow(const ScheduleRowData &row, const QList<int> &days);

private:
    QToolButton *pill(const char *objectName, const QString &label, const QString &accent,
                      std::function<void()> Callbacks::*action);

    bool _english;
    Callbacks _callbacks;
    QToolButton *_alternate = nullptr;
    QToolButton *_repeat = nullptr;
    QToolButton *_continue = nullptr;
    QLabel *_every = nullptr;
    BanglaNumberPicker *_tillNumber = nullptr;
    ScheduleOptionField *_tillUnit = nullptr;
    QLabel *_apart = nullptr;
    QList<QToolButton *> _days;
};

} // namespace orvanta
