#pragma once
// How a repeating schedule ends: open-ended, after a number of cycles, or until a time, with
// the text the print will add. Save hands the typed texts to the owner, which answers with a
// message when they are no number; "Turn off" ends the repetition.

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace orvanta {

class ScheduleRepeatDialog : public QDialog
{
    Q_OBJECT
public:
    struct Callbacks
    {
        // (count text, until text, unit) -> message, empty when taken
        std::function<QString(const QString &, const QString &, const QString &)> save;
        std::function<void()> turnOff;
    };
    ScheduleRepeatDialog(int count, const QString &untilValue, const QString &untilUnit, bool english,
                         Callbacks callbacks, QWidget *parent = nullptr);

    QLineEdit *countField() const { return _count; }
    QLineEdit *untilField() const { return _until; }
    QLabel *preview() const { return _preview; }
    void selectMode(int mode);
    QString message() const;
    void save();

private:
    void refreshPreview();

    Callbacks _callbacks;
    QRadioButton *_modes[3] = {};
    QLineEdit *_count = nullptr;
    QLineEdit *_until = nullptr;
    QComboBox *_unit = nullptr;
    QLabel *_preview = nullptr;
    QLabel *_message = nullptr;
};

} // namespace orvanta
