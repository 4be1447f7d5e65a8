// The plain line editors that stand in for the section pickers: a line that still names an item
// keeps it, and what the workspace keeps by itself (operation notes, standalone comorbidities)
// is neither shown nor handed back twice.
#include "widgets/prescription/plain_inline_section_editor.h"

#include "services/prescription/prescription_workspace_state.h"
#include "services/prescription/workspace_panel_state.h"
#include "widgets/prescription/inline_clinical_popup_host.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

QStringList names(const std::optional<ClinicalEntryList> &l)
{
    QStringList n;
    for (const auto &m : l.value_or(ClinicalEntryList{}))
        n.append(m.value("name").toString());
    return n;
}

TEST(PlainInlineSectionEditorTest, LinesBecomeItemsWithoutDoublingWhatTheWorkspaceKeeps)
{
    PrescriptionWorkspaceState state({.meaningfulContent = [](const QJsonObject &) { return false; }});
    ClinicalData d;
    d.historyData
        = ClinicalEntryList{{{"name", "Hypertension"}, {"forField", "general"}},
                            {{"name", "Smoker"}, {"forField", "personal"}, {"note", "10 pack-years"}},
                            {{"name", "Appendicectomy"}, {"details", QVariantMap{{"ot_procedure", "Appendicectomy"}}}}};
    d.plan = "• Cholecystectomy";
    state.setClinicalData(d);
    WorkspacePanelState panel;
    PlainInlineSectionEditors editors;
    QWidget parent;
    const auto edit = [&](const QString &key, bool standalone) {
        InlineClinicalPopupHost::Deps deps{
            .state = state, .panel = panel, .editors = editors, .comorbiditiesStandalone = standalone};
        return InlineClinicalPopupHost::build(deps, key, &parent)->findChild<QPlainTextEdit *>();
    };

    QPlainTextEdit *history = edit("history", true);
    EXPECT_EQ(history->toPlainText(), "Smoker");
    history->appendPlainText("Asthma");
    EXPECT_EQ(names(state.clinicalData().historyData),
              (QStringList{"Smoker", "Asthma", "Hypertension", "Appendicectomy"}));
    EXPECT_EQ(state.clinicalData().historyData->at(0).value("note"), "10 pack-years") << "a kept line keeps its item";

    QPlainTextEdit *notes = edit("otNote", false);
    notes->appendPlainText("Hernia repair");
    EXPECT_EQ(state.clinicalData().otNotes, "• Appendicectomy\n• Hernia repair");

    QPlainTextEdit *plan = edit("plan", false);
    EXPECT_EQ(plan->toPlainText(), "Cholecystectomy");
    plan->appendPlainText("Pre-op fasting");
    EXPECT_EQ(state.clinicalData().plan, "• Cholecystectomy\n• Pre-op fasting");

    EXPECT_EQ(edit("referral", false), nullptr) << "no plain form: an empty box";
}

} // namespace
