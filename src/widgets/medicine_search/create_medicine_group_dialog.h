#pragma once
// Creates a medicine group or edits one: name, score, type and the medicines with their dose
// and duration. Blank rows are dropped on save; a row with a dose or duration but no medicine
// name, or a blank group name, is refused with a message and nothing is stored.

#include "models/medicine/medicine_group.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace orvanta {

class MedicineGroupService;

class CreateMedicineGroupDialog : public QDialog
{
    Q_OBJECT
public:
    CreateMedicineGroupDialog(MedicineGroupService &groups, std::shared_ptr<MedicineGroup> group,
                              std::function<void(std::shared_ptr<MedicineGroup>)> onSaved, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return _name; }
    QLabel *errorLabel() const { return _error; }
    // Appends a row (empty fields unless given).
    void addRow(const QString &name = {}, const QString &dosage = {}, const QString &duration = {});
    QCoro::Task<bool> save();

private:
    MedicineGroupService &_groups;
    std::shared_ptr<MedicineGroup> _group;
    std::function<void(std::shared_ptr<MedicineGroup>)> _onSaved;
    QLineEdit *_name;
    QLineEdit *_score;
    QComboBox *_type;
    QVBoxLayout *_rows;
    QLabel *_error;
    QPushButton *_saveButton;
    bool _saving = false;
};

} // namespace orvanta
