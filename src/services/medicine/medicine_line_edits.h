#pragma once
// The edits the medicine line editor makes to its draft, as plain functions, so that every
// owner (the list's card, the search's tray) edits a line by the same rules. Functions that
// read typed text return the message to show when the text makes no dose or number; the
// draft is then left as it was. An empty text means the draft took the change.

#include "models/medicine/dose_memory.h"
#include "services/medicine/medicine_line_rows.h"

namespace orvanta {

class MedicineLineEdits
{
public:
    // The dose code of one slot, with its custom text for the custom code.
    static bool setSlot(MedicineLineDraft &draft, int row, int slot, int code, const QString &customText);
    // An insulin dose typed or picked in ASCII or Bangla digits ("১.৫").
    static QString setInsulinDose(MedicineLineDraft &draft, int row, int slot, const QString &doseText,
                                  bool english);
    // A typed duration amount; blank clears the unit too. Ignored while the phase continues.
    static QString setDurationValue(MedicineLineDraft &draft, int row, const QString &value, bool english);
    static bool setDurationUnit(MedicineLineDraft &draft, int row, const QString &unit);
    // One more or one fewer dose time, kept within 3..6.
    static bool changeDoseTimes(MedicineLineDraft &draft, int row, int delta);
    // A phase's dose times set to n (3..6): doses cut to the first n or filled with none; the
    // count of new phases stays.
    static bool setDoseCount(MedicineLineDraft &draft, int row, int count);
    static QString setEveryNDays(MedicineLineDraft &draft, int row, const QString &days, bool english);
    // A new last phase shaped like the first, in the same unit.
    static void addPhase(MedicineLineDraft &draft, const QString &lineType);
    // Any phase but the first; the side values of later phases move down with them.
    static bool removePhase(MedicineLineDraft &draft, int row);
    // Every phase follows a new dosage form; a form of another panel starts from its default row.
    static void setForm(MedicineLineDraft &draft, const QString &lineType, const QString &form);
    // What the row settings of a phase set: how often (with N typed for every N days), the
    // food relation and a position instruction (blank clears it).
    struct PhaseSettings
    {
        ScheduleFrequencyType frequency = ScheduleFrequencyType::daily;
        QString everyNDays; // read only for everyNDays
        QList<int> weekdays; // 0 = Sunday; read only for weekdays
        QString tillNumber; // alternate days: until how long (blank: no end given)
        QString tillUnit; // its unit; English words become their Bangla units
        FoodRelation food = FoodRelation::none;
        QString position;
    };
    static QString applyPhaseSettings(MedicineLineDraft &draft, int row, const PhaseSettings &settings, bool english);
    // The repeat mark on the last phase only; off also clears how the repetition ends.
    static void setRepeatCycle(MedicineLineDraft &draft, bool on);
    static QString setRepeatCycleEnding(MedicineLineDraft &draft, const QString &count, const QString &untilValue,
                                        const QString &untilUnit, bool english);
    // All phases replaced; their side values are dropped.
    static void replaceRows(MedicineLineDraft &draft, const QList<ScheduleRowData> &rows,
                            const QMap<QString, QString> &customTexts);
    // A remembered dose's phases (schedule maps, else its dosage text) and its advice. Throws
    // FormatError for schedule maps that cannot be read; the draft is then unchanged.
    static void applyRememberedDose(MedicineLineDraft &draft, const DoseMemory &dose, const QString &lineType);
};

} // namespace orvanta
