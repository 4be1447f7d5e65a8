#pragma once
// The combined-medicine picker: the line's medicine as the primary one, the medicines given
// with it (at most three) as removable chips, and a catalogue search by brand or generic name
// (150 ms after the last key) whose rows are added with a click.

#include "models/medicine/medicine.h"
#include "services/medicine_search/combined_medicine_list.h"

#include <QCoro/QCoroTask>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace orvanta {

class MedicineDatabaseService;

class AddMultiMedicineComponent : public QWidget
{
    Q_OBJECT
public:
    AddMultiMedicineComponent(MedicineDatabaseService &catalogue, Medicine primary,
                              QList<CombinedMedicineEntry> initial,
                              std::function<void(const QList<CombinedMedicineEntry> &)> onChanged,
                              QWidget *parent = nullptr);

    const CombinedMedicineList &list() const { return _list; }
    QLineEdit *searchField() const { return _search; }
    QListWidget *results() const { return _results; }
    QLabel *messageLabel() const { return _message; }
    // What a click on a result does.
    void addRow(const MedicineData &row);
    void runSearch();

private:
    void rebuildChips();

    MedicineDatabaseService &_catalogue;
    Medicine _primary;
    CombinedMedicineList _list;
    std::function<void(const QList<CombinedMedicineEntry> &)> _onChanged;
    bool _generic = false;
    QTimer _debounce;
    QWidget *_chips;
    QLabel *_counter;
    QPushButton *_addButton;
    QWidget *_panel;
    QLineEdit *_search;
    QPushButton *_typeButton;
    QListWidget *_results;
    QLabel *_message;
    std::vector<MedicineData> _rows;
};

// The dialog "Add Combined Medicines" over the picker: the edited list on "Save Combination",
// none on "Cancel" or any other way of closing it.
QCoro::Task<std::optional<QList<CombinedMedicineEntry>>> showAddMultiMedicineDialog(
    QWidget *parent, MedicineDatabaseService &catalogue, QList<CombinedMedicineEntry> current, Medicine line);

} // namespace orvanta
