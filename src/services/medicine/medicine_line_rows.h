#pragma once
// A medicine line as the medicine line editor holds it (phase rows and their side values) and
// the two ways across: a stored line (JSON schedules, a pipe storage string or a plain dose
// text such as "1+0+1") into rows, and rows back into a complete new line. Pure functions;
// the editor owns the draft and hands each written line to its owner.

#include "models/medicine/medicine.h"
#include "models/medicine/multi_medicine_memory.h"
#include "models/medicine/schedules/schedule_row_data.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace orvanta {

struct MedicineLineDraft
{
    QList<ScheduleRowData> rows;
    int scheduleCount = 3; // slot count of new rows
    // "row-slot" ("0-1") to the text shown in a slot holding the custom dose code.
    QMap<QString, QString> rowCustomTexts;
    // Row index to its weekday numbers (0 = Sunday), ascending.
    QMap<int, QList<int>> rowDaysOfWeek;
    QMap<int, bool> advanceExpanded;
    QStringList advice;
    QString frequency; // carried over unchanged
    int repeatCycleCount = 0;
    QString repeatCycleUntilValue;
    QString repeatCycleUntilUnit = QStringLiteral("মাস");
    QList<CombinedMedicineEntry> combinedMedicines;
};

class MedicineLineRows
{
public:
    // The draft of a stored line. Schedules win over the dosage text; a line whose schedules
    // yield no row gets one empty row. Never fails: schedules the factory cannot rebuild are
    // skipped.
    static MedicineLineDraft load(const Medicine &medicine);
    // One schedule as one row whose form type is `formType`.
    static ScheduleRowData rowFromSchedule(const BaseSchedule &schedule, const QString &formType);
    // Replaces the draft's rows, custom texts and weekdays by the schedule maps of a remembered
    // dose. Throws FormatError when a map cannot be read; the draft is then unchanged.
    static void applyScheduleJson(MedicineLineDraft &draft, const QList<QJsonObject> &schedules,
                                  const QString &lineType);
    // The rows of a pipe storage string ("||" between rows); the form type, when not empty,
    // replaces each row's own.
    static QList<ScheduleRowData> rowsFromStorageString(const QString &text, int defaultCount,
                                                        const QString &formType);

    // The complete new line: schedules rebuilt from the rows, dosage "", advice joined
    // (AdviceCodec), everything the editor does not edit copied from `original`. Throws
    // FormatError only when a row holds a value the schedule factory refuses.
    static Medicine write(const Medicine &original, const MedicineLineDraft &draft);
    // The line's duration text from its first row: "চলবে", "৭ দিন" or "".
    static QString durationText(const QList<ScheduleRowData> &rows);

    // True only for a line with no schedules and an empty or all-zero dosage ("0+0+0"). A real
    // once-daily dose such as "1+0+0" is a dose.
    static bool hasNoDose(const Medicine &medicine);

    // A new empty row shaped like the first row (or the draft's count and the line's type).
    static ScheduleRowData blankRow(const MedicineLineDraft &draft, const QString &lineType,
                                    const QString &durationUnit, const QString &durationValue, int sequence);
    // The row a line of this dosage form starts from.
    static ScheduleRowData defaultRowForForm(const QString &form);
    // The form code handed to ScheduleFactory::fromRowData for a row of this form, so that the
    // schedule class follows the same form reading as the panels (a catalogue code, a schedule
    // type code, or keywords at a word's start): "tablet", "syrup", "injection", "iv",
    // "insulin", "topical", "patch", "nasal", "inhaler" or "suppository".
    static QString scheduleFormCode(const QString &form);
};

} // namespace orvanta
