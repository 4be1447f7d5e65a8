#pragma once
// The "Multi Medicine" page of the medicine information dialog's suggestions: the medicine
// combinations the doctor saved for one primary medicine (every medicine's with an empty id),
// each with "Make Default" / "Remove Default" and "Delete" (after a confirmation). Each action
// acts on its card's own primary medicine, then the page reloads; a failing action changes
// nothing on the page. A failing load shows the empty state. Results that arrive after the
// page is gone are dropped.
//
// Object names: "multi_medicine_memory_tab", "combinations_loading", "combinations_empty",
// "combination_card" (property "primaryId"), "combination_default_badge",
// "combination_delete", "combination_default" (reads "Make Default" or "Remove Default").

#include "models/medicine/multi_medicine_memory.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace orvanta {

class MultiMedicineMemoryService;

class MultiMedicineMemoryTab : public QWidget
{
    Q_OBJECT
public:
    // `memory` outlives the page. Which combinations are listed depends on `medicineId` alone;
    // the name is the host's display name of it.
    MultiMedicineMemoryTab(MultiMedicineMemoryService &memory, QString medicineId, const QString &medicineName,
                           QWidget *parent = nullptr);

    bool loading() const { return _loading; }
    const QList<MultiMedicineMemory> &combinations() const { return _combinations; }

    QCoro::Task<void> load();
    QCoro::Task<void> setAsDefault(MultiMedicineMemory combination);
    QCoro::Task<void> removeDefault(MultiMedicineMemory combination);
    // Asks "Delete Combination?" first; only "Delete" deletes.
    QCoro::Task<void> deleteCombination(MultiMedicineMemory combination);

private:
    void rebuild();
    QWidget *card(const MultiMedicineMemory &combination, QWidget *parent);
    QWidget *emptyState(QWidget *parent) const;

    MultiMedicineMemoryService &_memory;
    QString _medicineId;
    bool _loading = true;
    QList<MultiMedicineMemory> _combinations;
    QVBoxLayout *_column = nullptr;
    QWidget *_content = nullptr;
};

} // namespace orvanta
