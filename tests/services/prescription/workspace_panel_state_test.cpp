// Which editor the workspace holds open: a finished job's panel, the three ways a section
// editor closes, the wide docked panel and where the medicine panel opens.
#include "services/prescription/workspace_panel_state.h"

#include <gtest/gtest.h>

using namespace orvanta;
using Close = orvanta::inline_section_binding::Close;

namespace {

// An editor of every kind open at once is not a state the workspace reaches; the cases start
// from a wide history editor with the advice panel marked open to see what each step clears.
void openWideHistory(WorkspacePanelState &panel)
{
    panel.openSection("advice", {});
    panel.openSection("history", {});
    panel.reportWidth(800);
}

TEST(WorkspacePanelStateTest, AFinishedJobOpensItsPanel)
{
    const struct
    {
        QString payload;
        bool medicineDocks;
        bool medicines;
        std::optional<QString> section;
    } cases[] = {
        {"diagnosis", false, false, "diagnosis"},
        {"investigation", true, false, "investigation"},
        {"medicine", true, true, std::nullopt},
        // A floating medicine editor is opened elsewhere; the history editor stays.
        {"medicine", false, false, "history"},
    };
    for (const auto &c : cases) {
        WorkspacePanelState panel;
        openWideHistory(panel);
        panel.openForJob(c.payload, c.medicineDocks);
        EXPECT_EQ(panel.medicinePanelOpen(), c.medicines) << c.payload.toStdString() << c.medicineDocks;
        EXPECT_EQ(panel.openSectionKey(), c.section) << c.payload.toStdString() << c.medicineDocks;
        EXPECT_EQ(panel.sectionPanelActive(), c.section.has_value()) << c.payload.toStdString();
        EXPECT_FALSE(panel.advicePanelOpen());
        EXPECT_FALSE(panel.wideSectionPanel());
    }
}

TEST(WorkspacePanelStateTest, ClosesResetTheOpenSectionAsTheirEditorWants)
{
    const struct
    {
        Close variant;
        bool wideAfter;
        bool focusAfter;
    } cases[] = {
        {Close::standard, false, true},
        {Close::chiefComplaint, false, false},
        {Close::followUpOrReferral, true, true},
    };
    for (const auto &c : cases) {
        WorkspacePanelState panel;
        panel.openSection("chiefComplaint", {});
        panel.setFocusedItemIndex(1);
        panel.reportWidth(800);
        panel.closeSection(c.variant);
        EXPECT_FALSE(panel.openSectionKey()) << int(c.variant);
        EXPECT_FALSE(panel.sectionPanelActive()) << int(c.variant);
        EXPECT_TRUE(panel.idle()) << int(c.variant);
        EXPECT_EQ(panel.wideSectionPanel(), c.wideAfter) << int(c.variant);
        EXPECT_EQ(panel.focusedItemIndex().has_value(), c.focusAfter) << int(c.variant);
    }
}

TEST(WorkspacePanelStateTest, WidthsPlacementsAndActiveKeys)
{
    WorkspacePanelState panel;
    int changes = 0;
    QObject::connect(&panel, &WorkspacePanelState::changed, [&] { ++changes; });
    panel.reportWidth(800);
    EXPECT_TRUE(panel.wideSectionPanel());
    panel.reportWidth(800);
    panel.reportWidth(520);
    EXPECT_FALSE(panel.wideSectionPanel()) << "exactly 520 is narrow";
    EXPECT_EQ(changes, 2) << "an unchanged width is no change";

    panel.setMedicinePlacement(false, MedicinePanelPlacement::leftDock);
    panel.openSection("medicines", {});
    EXPECT_EQ(panel.medicinePanelPlacement(), MedicinePanelPlacement::center);
    panel.setMedicinePlacement(true, MedicinePanelPlacement::leftDock);
    panel.openSection("medicines", {});
    EXPECT_EQ(panel.medicinePanelPlacement(), MedicinePanelPlacement::leftDock);
    EXPECT_EQ(panel.activeKey(), "medicines");

    ClinicalData clinical;
    clinical.investigationData = ClinicalEntryList{{{"name", "CBC"}}};
    panel.openSection("investigation", clinical);
    EXPECT_FALSE(panel.medicinePanelOpen());
    EXPECT_EQ(panel.investigationSeed(), clinical.investigationData);
    for (const auto &[key, active] : {std::pair<QString, QString>{"chiefComplaintItem:2", "chiefComplaint"},
                                      {"otNoteItem:0", "otNote"},
                                      {"diagnosis:x", "diagnosis"}}) {
        panel.openSection(key, clinical);
        EXPECT_EQ(panel.activeKey(), active) << key.toStdString();
    }
}

} // namespace
