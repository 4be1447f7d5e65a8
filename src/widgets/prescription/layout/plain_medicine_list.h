#pragma once
// The medicine lines of the prescription as a numbered list with a remove button per line:
// what the layouts show in the medicine list's place until the full list is plugged in.
// Redrawn from the workspace state whenever its medicines change.

#include <QWidget>

class QVBoxLayout;

namespace orvanta {

class PrescriptionWorkspaceState;

class PlainMedicineList : public QWidget
{
    Q_OBJECT
public:
    PlainMedicineList(PrescriptionWorkspaceState &state, QWidget *parent = nullptr);

    int rowCount() const;

private:
    void redraw();

    PrescriptionWorkspaceState &_state;
    QVBoxLayout *_rows;
};

} // namespace orvanta
