#pragma once
// The steroid taper and weekly titration dialogs: three numbers and a unit. Generate hands the
// typed texts to the owner, which answers with a message when they make no schedule; the
// dialog then shows the message and stays open.

#include "services/medicine/dosing_protocols.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace orvanta {

class ProtocolGeneratorDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Kind { taper, titration };
    // Returns the message to show, or an empty text when the rows were applied.
    using Generate = std::function<QString(const QStringList &numbers, const QString &unit)>;

    ProtocolGeneratorDialog(Kind kind, bool english, Generate generate, QWidget *parent = nullptr);

    QLineEdit *field(int index) const { return _fields.value(index); }
    QComboBox *unit() const { return _unit; }
    QString message() const;
    // Runs Generate as the button does.
    void generate();

private:
    Generate _generate;
    QList<QLineEdit *> _fields;
    QComboBox *_unit = nullptr;
    QLabel *_message = nullptr;
};

} // namespace orvanta
