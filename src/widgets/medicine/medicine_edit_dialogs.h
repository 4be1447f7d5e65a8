#pragma once
// The dialogs a medicine line editor opens over itself: the taper and titration generators,
// the protocol editor, the repeat-cycle dialog and a phase's settings. Each is modal to the
// editor, deleted when closed, and changes the editor's phases only through its own edits
// (a refused input keeps the dialog open with the message).

#include "services/medicine/dosing_protocols.h"
#include "widgets/medicine/protocol_generator_dialog.h"

#include <optional>

namespace orvanta {

class MedicineEditComponent;

class MedicineEditDialogs
{
public:
    static void openGenerator(MedicineEditComponent &editor, ProtocolGeneratorDialog::Kind kind);
    // Nothing without the editor's protocol store.
    static void openProtocolEditor(MedicineEditComponent &editor, std::optional<ProtocolTemplate> existing);
    static void openRepeat(MedicineEditComponent &editor);
    static void openPhaseSettings(MedicineEditComponent &editor, int row);
};

} // namespace orvanta
