#pragma once
// The "Multi Medicine" page of the medicine information dialog's suggestions: the medicine
// combinations the doctor saved for one primary medicine (all of them with an empty id), each
// with "Make Default" / "Remove Default" and "Delete" (after a confirmation). Each action acts
// on its card's own primary medicine and reloads the page.

#include "models/medicine/multi_medicine_memory.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace orvanta {

class MultiMedicineMemoryService;

class MultiMedicineMemoryTab : public QWidget
{
    Q_OBJECT
public:
    // Asks "Delete Combination?"; true to delete. The default shows a message box.
    using Confirm = std::function<bool(QWidget *parent, const QString &text)>;

    MultiMedicineMemoryTab(MultiMedicineMemoryService &memory, QString medicineId, QString medicineName,
                           Confirm confirm = {}, QWidget *parent = nullptr);

    bool loading() const { return _loading; }
    const QList<MultiMedicineMemory> &combinations() const { return _combinations; }
    QCoro::Task<void> load();
    QCoro::Task<void> setAsDefault(MultiMedicineMemory combination);
    QCoro::Task<void> removeDefault(MultiMedicineMemory combination);
    QCoro::Task<void> deleteCombination(MultiMedicineMemory combination);

private:
    void rebuild();
    QWidget *card(const MultiMedicineMemory &combination);

    MultiMedicineMemoryService &_memory;
    QString _medicineId;
    QString _medicineName;
    Confirm _confirm;
    bool _loading = true;
    QList<MultiMedicineMemory> _combinations;
    QVBoxLayout *_column;
    QWidget *_content = nullptr;
};

} // namespace orvanta
