#pragma once
// Which editor the prescription workspace has open: the medicine panel, the advice panel or one
// clinical section's editor (at most one at a time), and the few things that go with it: the
// complaint the section editor focuses, whether the docked panel is wide, where the medicine
// panel sits and the investigation editor's starting list.
//
// A non-UI model: the layouts show what it says and the editors' closes and width reports come
// back through it. Event loop only; changed() follows every change.

#include "models/prescription/clinical_data.h"
#include "services/prescription/inline_section_binding.h"
#include "services/prescription/prescription_screen_settings_service.h"

#include <QObject>
#include <QString>

#include <optional>

namespace orvanta {

class WorkspacePanelState : public QObject
{
    Q_OBJECT
public:
    explicit WorkspacePanelState(QObject *parent = nullptr);

    bool medicinePanelOpen() const { return _medicinePanelOpen; }
    bool advicePanelOpen() const { return _advicePanelOpen; }
    const std::optional<QString> &openSectionKey() const { return _openSectionKey; }
    bool sectionPanelActive() const { return _sectionPanelActive; }
    const std::optional<int> &focusedItemIndex() const { return _focusedItemIndex; }
    bool wideSectionPanel() const { return _wideSectionPanel; }
    MedicinePanelPlacement medicinePanelPlacement() const { return _medicinePanelPlacement; }
    bool medicineClinicalPeek() const { return _medicineClinicalPeek; }
    const std::optional<ClinicalEntryList> &investigationSeed() const { return _investigationSeed; }
    // No editor open.
    bool idle() const { return !_medicinePanelOpen && !_advicePanelOpen && !_openSectionKey; }
    // The section the open editor belongs to: "medicines", "advice", a complaint item's and an
    // operation note's editors count as their sections, a suffix after a colon is dropped.
    std::optional<QString> activeKey() const;

    // The doctor's medicine panel settings: where it opens when repositioning is on.
    void setMedicinePlacement(bool repositionEnabled, MedicinePanelPlacement defaultPlacement);

    // A rail or section tap: "medicines", "advice" or a clinical section key (the investigation
    // editor starts from `clinical`'s investigations).
    void openSection(const QString &key, const ClinicalData &clinical);
    // A finished background job of the prescription panel: its section's editor, or the medicine
    // panel when the medicine editor docks in the workspace (nothing more while it floats).
    void openForJob(const QString &payload, bool medicineDocks);
    // A section editor closed.
    void closeSection(inline_section_binding::Close variant);
    // The chief complaint, history and comorbidity editors' wanted width.
    void reportWidth(int width);
    void setFocusedItemIndex(std::optional<int> index);
    void setInvestigationSeed(std::optional<ClinicalEntryList> seed);

Q_SIGNALS:
    void changed();

private:
    void _openMedicines();

    bool _medicinePanelOpen = false;
    bool _advicePanelOpen = false;
    std::optional<QString> _openSectionKey;
    bool _sectionPanelActive = false;
    std::optional<int> _focusedItemIndex;
    bool _wideSectionPanel = false;
    MedicinePanelPlacement _medicinePanelPlacement = MedicinePanelPlacement::center;
    bool _medicineClinicalPeek = false;
    std::optional<ClinicalEntryList> _investigationSeed;
    bool _repositionEnabled = true;
    MedicinePanelPlacement _defaultPlacement = MedicinePanelPlacement::center;
};

} // namespace orvanta
