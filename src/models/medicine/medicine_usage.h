#pragma once
// The doctor's memory of one medicine (brand, strength, form): how often and when it was
// prescribed, and whether it is pinned. Kept in the usage box under medicineKey.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

class MedicineUsage : public hoardex::HoardexObject
{
public:
    MedicineUsage(QString medicineKey, QString medicineName, QString powerStrength, QString dosageForm,
                  QString genericName, QString company, qint64 usageCount,
                  std::optional<QDateTime> lastUsed = std::nullopt, bool isPinned = false,
                  std::optional<QDateTime> pinnedAt = std::nullopt,
                  std::optional<QList<QDateTime>> usageHistory = std::nullopt);

    QString medicineKey;
    QString medicineName;
    QString powerStrength;
    QString dosageForm;
    QString genericName;
    QString company;
    qint64 usageCount = 0;
    QDateTime lastUsed;
    bool isPinned = false;
    std::optional<QDateTime> pinnedAt;
    // Oldest first; one entry per use, never trimmed.
    QList<QDateTime> usageHistory;

    // Count + 1, lastUsed and a history entry of now, then starts saving without waiting.
    // Throws HoardexError "This object is currently not in a box." (after changing the fields)
    // when the record is in no box; a failed write is logged.
    void incrementUsage();
    // Flips isPinned (pinnedAt now, or absent when unpinned), then saves like incrementUsage.
    void togglePin();

private:
    void startSave();
};

class MedicineUsageAdapter final : public RecordAdapter<MedicineUsage, record_type::kMedicineUsage>
{
public:
    std::shared_ptr<MedicineUsage> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const MedicineUsage &value) const override;
};

} // namespace orvanta
