#pragma once
// The row settings of one phase: how often it is taken (every N days typed in either digits),
// its relation to food and a position instruction. Save hands the choice to the owner, which
// answers with a message when the typed number is none; the dialog then stays open.

#include "services/medicine/medicine_line_edits.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace orvanta {

class SchedulePhaseSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    using Save = std::function<QString(const MedicineLineEdits::PhaseSettings &)>;

    SchedulePhaseSettingsDialog(const ScheduleRowData &row, const QList<int> &weekdays, bool english, Save save,
                                QWidget *parent = nullptr);

    QComboBox *frequency() const { return _frequency; }
    QLineEdit *everyNDays() const { return _days; }
    QComboBox *food() const { return _food; }
    QLineEdit *tillNumber() const { return _tillNumber; }
    QComboBox *tillUnit() const { return _tillUnit; }
    QList<QCheckBox *> weekdays() const { return _weekdays; }
    QLineEdit *position() const { return _position; }
    QString message() const;
    // Runs Save as the button does.
    void save();

private:
    Save _save;
    QComboBox *_frequency = nullptr;
    QLineEdit *_days = nullptr;
    QList<QCheckBox *> _weekdays;
    QComboBox *_food = nullptr;
    QLineEdit *_tillNumber = nullptr;
    QComboBox *_tillUnit = nullptr;
    QLineEdit *_position = nullptr;
    QLabel *_message = nullptr;
};

} // namespace orvanta
