#include "services/medicine_search/medicine_group_draft.h"

namespace orvanta {

QString MedicineGroupDraft::unnamedRowMessage(int rowNumber)
{
    return QStringLiteral("Row %1 has a dose or duration but no medicine name").arg(rowNumber);
}

std::variant<MedicineGroupDraft::Items, QString> MedicineGroupDraft::checkRows(const Items &rows)
{
    Items kept;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto &row = rows[i];
        if (!row)
            continue;
        const bool hasDose = row->dosage && !row->dosage->trimmed().isEmpty();
        const bool hasDuration = row->duration && !row->duration->trimmed().isEmpty();
        if (row->medicineName.trimmed().isEmpty()) {
            if (hasDose || hasDuration)
                return unnamedRowMessage(int(i) + 1);
            continue;
        }
        auto copy = std::make_shared<MedicineGroupItem>(*row);
        copy->medicineName = row->medicineName.trimmed();
        kept.append(copy);
    }
    return kept;
}

} // namespace orvanta
