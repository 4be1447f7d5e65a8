#pragma once
// The phase blocks of the medicine line editor, each followed by its advanced panel, and the
// repeat-cycle chip under them once the line has two phases. A phase
// block is rebuilt only when its shape changes (form panel, slot count, position); otherwise
// it is given the phase's new values. It holds no values: every edit goes to the editor
// through the callbacks, with the phase's index.

#include "services/medicine/medicine_line_rows.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;
class QVBoxLayout;

namespace orvanta {

class BanglaInputProvider;
class OptionMemoryService;
class ScheduleAdvancedPanel;
class SchedulePhaseRow;

class MedicinePhaseColumn : public QWidget
{
    Q_OBJECT
public:
    struct Callbacks
    {
        std::function<void(int row, int slot, int code, const QString &customText)> slotChanged;
        std::function<void(int row, int slot, const QString &doseText)> insulinChosen;
        std::function<void(int row, const ScheduleRowData &next)> rowChanged;
        std::function<void(int row, const QString &value)> durationValueChanged;
        std::function<void(int row, const QString &unit)> durationUnitChanged;
        std::function<void(int row, int delta)> doseTimesChanged;
        std::function<void(int row, int count)> doseCountChosen;
        std::function<void()> addPhase;
        std::function<void(int row)> removePhase;
        std::function<void(int row)> openSettings;
        // An edit of the advanced panel; returns true when it changed the draft.
        std::function<void(const std::function<bool(MedicineLineDraft &)> &edit)> advancedEdit;
        std::function<void(int row, const QString &text)> tillNumberChanged;
        std::function<void()> repeatClicked; // the repeat-cycle chip under the phases
    };
    MedicinePhaseColumn(bool english, OptionMemoryService *options, BanglaInputProvider &bangla, Callbacks callbacks,
                        QWidget *parent = nullptr);

    // Shows the draft's phases; `lineType` is the line's own form.
    void sync(const MedicineLineDraft &draft, const QString &lineType);

private:
    void syncAdvancedPanels(const MedicineLineDraft &draft);
    void syncRepeatChip(const MedicineLineDraft &draft);

    bool _english;
    OptionMemoryService *_options;
    BanglaInputProvider &_bangla;
    Callbacks _callbacks;
    QVBoxLayout *_column = nullptr;
    QList<QPointer<SchedulePhaseRow>> _rows;
    QList<QPointer<ScheduleAdvancedPanel>> _panels;
    QToolButton *_repeatChip = nullptr;
};

} // namespace orvanta
