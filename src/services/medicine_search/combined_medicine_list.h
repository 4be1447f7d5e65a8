#pragma once
// The medicines combined with one line (at most three besides it), as the combined-medicine
// picker edits them: an addition is refused beyond the limit or when the same form and name
// (ignoring case) is there already. Works on its own copy of the line's list.

#include "models/medicine/medicine_data.h"
#include "models/medicine/multi_medicine_memory.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace orvanta {

class CombinedMedicineList
{
public:
    static constexpr int kLimit = 3;
    static inline const QString kAlreadyAdded = QStringLiteral("Medicine already added");
    static QString limitMessage(int maxMedicines);

    explicit CombinedMedicineList(QList<CombinedMedicineEntry> initial,
                                  std::function<qint64()> clockMs = &QDateTime::currentMSecsSinceEpoch)
        : _entries(std::move(initial)), _clockMs(std::move(clockMs))
    {}

    const QList<CombinedMedicineEntry> &entries() const { return _entries; }
    bool full() const { return _entries.size() >= kLimit; }
    // The refusal message, or none when the row was added.
    std::optional<QString> add(const MedicineData &row);
    void removeAt(int position);

private:
    QList<CombinedMedicineEntry> _entries;
    std::function<qint64()> _clockMs;
};

} // namespace orvanta
