#pragma once
// One phase block of the medicine line editor: the "Then" chip of later phases, the dose boxes
// (or the insulin doses, or the fields of a single-dose form), the dose unit, the duration and
// the phase buttons. It holds no values of its own: every change goes to its owner, which
// updates the phase and hands the new values back through setRow.

#include "models/medicine/schedules/schedule_row_data.h"
#include "services/medicine/option_lists.h"

#include <QFrame>
#include <QList>
#include <QMap>
#include <QPointer>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace orvanta {

class BanglaInputProvider;
class BanglaNumberPicker;
class DoseBox;
class DoseQuantityButton;
class OptionMemoryService;

class SchedulePhaseRow : public QFrame
{
    Q_OBJECT
public:
    struct Callbacks
    {
        std::function<void(int slot, int code, const QString &customText)> slotChanged;
        std::function<void(int slot, const QString &doseText)> insulinChosen;
        std::function<void(const ScheduleRowData &row)> rowChanged; // a field of the phase
        std::function<void(const QString &value)> durationValueChanged;
        std::function<void(const QString &unit)> durationUnitChanged;
        std::function<void(int delta)> doseTimesChanged;
        std::function<void(int count)> doseCountChosen; // the first phase's "Schedule" menu
        std::function<void()> addPhase;
        std::function<void()> removePhase;
        std::function<void()> openSettings;
    };
    struct Shape
    {
        QString category; // the effective form's panel category
        bool insulin = false;
        bool iv = false;
        int slots = 3;
        bool first = true;
        bool removable = false;
        int index = 0;
        bool phaseChip = false; // the numbered phase label, shown once a line has phases
        bool operator==(const Shape &) const = default;
    };

    // `options` may be null: fields offer their built-in options only.
    SchedulePhaseRow(const Shape &shape, bool english, OptionMemoryService *options, BanglaInputProvider &bangla,
                     Callbacks callbacks, QWidget *parent = nullptr);

    const Shape &shape() const { return _shape; }
    // Shows the phase's values; fields the doctor is typing in keep their text.
    void setRow(const ScheduleRowData &row, const QMap<int, QString> &customTexts);

    static Shape shapeOf(const ScheduleRowData &row, const QString &lineType, bool first, bool removable);

private:
    struct FieldSpec
    {
        const char *objectName;
        std::optional<OptionType> type; // none: a plain text field
        const char *hintEn;
        const char16_t *hintBn;
        int width;
        QString ScheduleRowData::*member;
    };
    QWidget *addField(const FieldSpec &spec);
    void buildDoseGrid();
    void buildScheduleHeader(QLayout *into);
    void buildInsulin();
    void buildSingleDoseFields();
    void buildDuration();

    Shape _shape;
    bool _english;
    OptionMemoryService *_options;
    BanglaInputProvider &_bangla;
    Callbacks _callbacks;
    ScheduleRowData _row;
    QList<DoseBox *> _boxes;
    QList<QToolButton *> _insulinButtons;
    QList<QPair<QWidget *, QString ScheduleRowData::*>> _fields;
    QPointer<QToolButton> _then;
    QToolButton *_settings = nullptr;
    QPointer<DoseQuantityButton> _quantity;
    QPointer<BanglaNumberPicker> _durationValue;
    QPointer<QComboBox> _durationUnit;
};

} // namespace orvanta
