#pragma once
// Opens a clinical section's editor from the inline popup host in a popup beside the section
// header: the workspace's section taps, rails and finished AI jobs reach the editors this way
// while no layout docks them. The open section is kept in the workspace's panel state: the
// editor's own close resets it as its section wants and takes the popup down; a popup closed
// from outside (Escape, a press beside it) resets it the same way. The popup is as wide as
// the docked panel would be: a quarter of the window, 45 % while an editor asks to be wide.

#include "widgets/clinical/sections/clinical_picker_launcher.h"
#include "widgets/prescription/inline_clinical_popup_host.h"

#include <QPointer>

namespace orvanta {

class InlineEditorLauncher : public ClinicalPickerLauncher
{
public:
    // `host.panel` is the page's panel state; every reference outlives the launcher.
    explicit InlineEditorLauncher(InlineClinicalPopupHost::Deps host);

    QPointer<ClinicalPopup> open(PickerCall call) override;

    // The host key of a picker call: one operation note's editor for "otNote" with a note.
    static QString hostKey(const PickerCall &call);

private:
    InlineClinicalPopupHost::Deps _host;
};

} // namespace orvanta
