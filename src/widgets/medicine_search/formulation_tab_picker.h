#pragma once
// "Customize filter tabs": tick up to eight formulations to pin as quick tabs. Save is enabled
// with one to eight ticked and gives the ticked codes in catalogue order (codes the catalogue
// does not know are dropped); Cancel or closing gives nothing. Opened without a nested event
// loop; the result goes to the callback.

#include <QDialog>
#include <QSet>
#include <QStringList>

#include <functional>

class QLabel;
class QPushButton;

namespace orvanta {

class FormulationTabPicker : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxTabs = 8;

    FormulationTabPicker(const QStringList &current, QWidget *parent = nullptr);

    // Opens the picker over `parent`; `onSaved` runs once when the doctor saves. The picker
    // deletes itself when closed.
    static FormulationTabPicker *openOver(QWidget *parent, const QStringList &current,
                                          std::function<void(const QStringList &)> onSaved);

    void setTicked(const QString &code, bool ticked);
    QStringList chosenCodes() const;
    QLabel *countLine() const { return _line; }
    QPushButton *saveButton() const { return _save; }

private:
    void redraw();

    QSet<QString> _working;
    QLabel *_line = nullptr;
    QPushButton *_save = nullptr;
};

} // namespace orvanta
