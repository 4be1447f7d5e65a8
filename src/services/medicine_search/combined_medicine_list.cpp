#include "services/medicine_search/combined_medicine_list.h"

#include "services/medicine_search/medicine_search_rules.h"

namespace orvanta {

QString CombinedMedicineList::limitMessage(int maxMedicines)
{
    return QStringLiteral("Maximum %1 medicines can be combined").arg(maxMedicines);
}

std::optional<QString> CombinedMedicineList::add(const MedicineData &row)
{
    if (full())
        return limitMessage(kLimit);
    const QString name = medicine_search::catalogueName(row);
    for (const auto &e : std::as_const(_entries)) {
        if (e.type == row.dosageForm && e.name.compare(name, Qt::CaseInsensitive) == 0)
            return kAlreadyAdded;
    }
    CombinedMedicineEntry entry;
    entry.id = row.medicineName + u'_' + QString::number(_clockMs ? _clockMs() : 0);
    entry.type = row.dosageForm;
    entry.name = name;
    entry.genericName = row.genericName;
    _entries.append(entry);
    return std::nullopt;
}

void CombinedMedicineList::removeAt(int position)
{
    if (position >= 0 && position < _entries.size())
        _entries.removeAt(position);
}

} // namespace orvanta
