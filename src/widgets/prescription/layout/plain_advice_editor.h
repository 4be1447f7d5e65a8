#pragma once
// The advice as editable lines (one entry per line): what the layouts offer in the advice
// editor's place until the advice picker is plugged in. Writes every change to the state and
// follows the state's advice when something else changes it.

#include <QPlainTextEdit>

namespace orvanta {

class PrescriptionWorkspaceState;

class PlainAdviceEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    PlainAdviceEditor(PrescriptionWorkspaceState &state, QWidget *parent = nullptr);

private:
    void follow();

    PrescriptionWorkspaceState &_state;
};

} // namespace orvanta
