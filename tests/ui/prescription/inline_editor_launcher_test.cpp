// Section editors from the inline host in a popup beside their section: the open section
// follows the popup both ways (the editor's own close, a close from outside), a wide report
// widens the popup at once, and a key without an editor opens nothing.
#include "widgets/prescription/inline_editor_launcher.h"

#include "services/prescription/prescription_workspace_state.h"
#include "services/prescription/workspace_panel_state.h"
#include "widgets/clinical/popup/clinical_popup.h"
#include "widgets/clinical/popup/resizing_overlay_host.h"

#include "support/test_support.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class FakeEditors : public InlineSectionEditors
{
public:
    QList<InlineEditorRequest> made;
    QWidget *make(InlineEditorRequest request, QWidget *parent) override
    {
        made.append(request);
        auto *w = new QWidget(parent);
        w->setMinimumSize(200, 200);
        return w;
    }
};

class InlineEditorLauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(1600, 1000);
        anchor = new QLabel(QStringLiteral("Chief Complaint"), &window);
        anchor->setGeometry(10, 100, 300, 24);
        window.show();
        processEvents();
        ClinicalData d;
        d.chiefComplaintData = ClinicalEntryList{{{"name", "Fever"}}, {{"name", "Cough"}}};
        state.setClinicalData(d);
    }
    QPointer<ClinicalPopup> open(const QString &key, std::optional<int> editIndex = std::nullopt)
    {
        PickerCall call;
        call.key = key;
        call.anchor = anchor;
        call.editIndex = editIndex;
        call.onDismissed = [this] { ++dismissals; };
        return launcher.open(std::move(call));
    }
    bool gone(const QPointer<ClinicalPopup> &popup)
    {
        return waitUntil([&] { return !popup || popup->isClosing(); }) && waitUntil([&] { return dismissals > 0; });
    }

    QWidget window;
    QLabel *anchor = nullptr;
    PrescriptionWorkspaceState state{{.meaningfulContent = [](const QJsonObject &) { return false; }}};
    WorkspacePanelState panel;
    FakeEditors editors;
    InlineEditorLauncher launcher{{.state = state, .panel = panel, .editors = editors}};
    int dismissals = 0;
};

TEST_F(InlineEditorLauncherTest, TheEditorsOwnCloseTakesThePopupDownAndAWideReportWidensIt)
{
    const auto popup = open("chiefComplaint", 1);
    ASSERT_TRUE(popup);
    EXPECT_EQ(panel.openSectionKey(), "chiefComplaint");
    EXPECT_EQ(editors.made.last().index, 1) << "opens on the tapped complaint";
    const int narrow = popup->host()->width();
    editors.made.last().onWidth(800);
    EXPECT_GT(popup->host()->width(), narrow);
    editors.made.last().onWidth(520);
    EXPECT_EQ(popup->host()->width(), narrow);

    editors.made.last().onClose();
    EXPECT_TRUE(gone(popup));
    EXPECT_FALSE(panel.openSectionKey());
    EXPECT_FALSE(panel.focusedItemIndex()) << "the complaint editor's close";
    EXPECT_EQ(dismissals, 1);
}

TEST_F(InlineEditorLauncherTest, AClosedFromOutsidePopupClosesItsSection)
{
    panel.reportWidth(800);
    const auto popup = open("followUp");
    ASSERT_TRUE(popup);
    panel.reportWidth(800);
    popup->commitAndClose();
    EXPECT_TRUE(gone(popup));
    EXPECT_FALSE(panel.openSectionKey());
    EXPECT_TRUE(panel.wideSectionPanel()) << "the follow-up editor's close leaves the width";

    const auto note = open("otNote", 2);
    ASSERT_TRUE(note);
    EXPECT_EQ(editors.made.last().sectionKey, "otNoteItem:2");
    EXPECT_EQ(editors.made.last().index, 2);
}

TEST_F(InlineEditorLauncherTest, AKeyWithoutAnEditorOpensNothing)
{
    const qsizetype before = editors.made.size();
    EXPECT_FALSE(open("reports"));
    EXPECT_TRUE(waitUntil([&] { return dismissals == 1; })) << "the section's tap still hears back";
    EXPECT_FALSE(panel.openSectionKey());
    EXPECT_EQ(editors.made.size(), before);
}

} // namespace
