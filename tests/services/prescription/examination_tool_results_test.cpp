// Tool results in the examination text: composed after the doctor's text, recognised by their
// own lines, so typed text before, between and after them is kept, and an edit inside an AI
// block stays with the report.
#include "services/prescription/examination_tool_results.h"
#include "services/prescription/prescription_workspace_state.h"

#include <gtest/gtest.h>

using namespace orvanta;
namespace etr = orvanta::examination_tool_results;

namespace {

TEST(ExaminationToolResultsTest, BlocksComposeAndReadBack)
{
    EXPECT_EQ(
        etr::compose("BP 120/80", {"CHA2DS2-VASc: 3", "• AI ANALYSIS: Likely AF\nConsider anticoagulation"}),
        "BP 120/80\n\nClinical Scores:\n• CHA2DS2-VASc: 3\n\n• AI ANALYSIS: Likely AF\n   Consider anticoagulation");
    EXPECT_EQ(etr::compose("", {"AI ANALYSIS: one"}), "• AI ANALYSIS: one") << "an empty base starts with the block";
    EXPECT_EQ(etr::formatAi("• AI ANALYSIS: \n  \n"), "");
    EXPECT_EQ(etr::aiAnchor("  • AI ANALYSIS:   Likely AF \nmore"), "Likely AF");

    const QString edited = "BP 120/80\n\n• AI ANALYSIS: Likely AF\n   Start apixaban\n\nChest clear";
    EXPECT_EQ(etr::extractAiBody(edited, "Likely AF"), "Likely AF\nStart apixaban");
    EXPECT_FALSE(etr::extractAiBody(edited, "Pneumonia"));
    EXPECT_EQ(etr::stripToolSections(edited), "BP 120/80\n\nChest clear") << "typed text after the block is kept";
    EXPECT_EQ(etr::stripToolSections("A\nClinical Scores:\n• X: 1\n• Y: 2\nB\n\n\n\nC"), "A\nB\n\nC");
}

TEST(ExaminationToolResultsTest, TypedTextAroundTheBlocksSurvivesEditsAndInserts)
{
    PrescriptionWorkspaceState state({.meaningfulContent = [](const QJsonObject &) { return false; }});
    state.updateClinicalText("examination", "BP 120/80");
    state.addExaminationToolResult("• AI ANALYSIS: Likely AF\nConsider anticoagulation");

    // The doctor edits the block's second line and types a finding below it.
    state.updateClinicalText("examination", "BP 120/80\n\n• AI ANALYSIS: Likely AF\n   Start apixaban\n\nChest clear");
    // Another tool result arrives: it is added; nothing the doctor typed or edited is lost.
    state.addExaminationToolResult("CURB-65: 1");
    EXPECT_EQ(
        state.clinicalData().examination,
        "BP 120/80\n\nChest clear\n\nClinical Scores:\n• CURB-65: 1\n\n• AI ANALYSIS: Likely AF\n   Start apixaban");

    // The same report twice gives two blocks; deleting the score line drops only the score.
    state.addExaminationToolResult("• AI ANALYSIS: Likely AF\nStart apixaban");
    EXPECT_EQ(state.examinationToolResults().size(), 3);
    state.updateClinicalText("examination", "BP 120/80\n\nChest clear\n\n• AI ANALYSIS: Likely AF\n   Start apixaban");
    EXPECT_EQ(state.examinationToolResults().size(), 2);
    EXPECT_FALSE(state.clinicalData().examination.contains("Clinical Scores:"));
    EXPECT_TRUE(state.clinicalData().examination.startsWith("BP 120/80\n\nChest clear"));
}

} // namespace
