#pragma once
// The stored form of one medicine line, nested inside a saved prescription's record value
// (never the value of a box key by itself). Schedules are flattened into one JSON text.

#include <optional>

#include <QList>
#include <QString>

#include "hoardex/object/hoardex_object.h"
#include "models/medicine/medicine.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

namespace orvanta {

class SavedMedicine : public hoardex::HoardexObject
{
public:
    QString id;
    QString type;
    QString name;
    QString genericName;
    QString composition;
    QString dosage;
    QString duration;
    QString advice;
    QString route;
    QString specialInstructions;
    QString quantity;
    QString frequency;
    QString interval;
    QString tillNumber;
    QString tillUnit;
    QList<std::shared_ptr<SavedMedicine>> combinedMedicines;
    // Compact JSON list of the schedule maps; empty when the line has no schedules.
    QString schedulesJson;
    std::optional<QString> premedForId;
    std::optional<qint64> premedOffsetMinutes;
    std::optional<QString> premedRelation = QStringLiteral("before");
    std::optional<QString> premedCustomText;
    // Absent in lines stored before note lines existed; such a line is a drug.
    std::optional<QString> entryKind;
    std::optional<QString> noteStyle;
    std::optional<qint64> repeatCycleCount;
    std::optional<QString> repeatCycleUntilValue;
    std::optional<QString> repeatCycleUntilUnit;

    bool isNote() const { return entryKind && *entryKind == QLatin1String("note"); }
    bool isDrug() const { return !isNote(); }

    // Copies every field, the note and repeat-cycle fields included.
    static std::shared_ptr<SavedMedicine> fromMedicine(const Medicine &m);
    // Absent fields take the line's defaults. A schedulesJson that does not decode to a list
    // of schedule maps gives no schedules and one parse-failure log line; never throws.
    Medicine toMedicine() const;
};

// Fields 0..25 in index order; 0..16 are required, 17..25 optional with no defaults applied.
class SavedMedicineAdapter final : public RecordAdapter<SavedMedicine, record_type::kSavedMedicine>
{
public:
    std::shared_ptr<SavedMedicine> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const SavedMedicine &value) const override;
};

} // namespace orvanta
