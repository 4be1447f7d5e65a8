// Templates in the workspace: apply, create, the overwrite path for an existing name, delete,
// and follow-up days counted in calendar days both ways.
#include "prescription_records_fixture.h"

#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_template_actions.h"
#include "services/prescription/prescription_template_service.h"
#include "services/prescription/prescription_workspace_state.h"

using namespace orvanta;
using namespace orvanta::test;

namespace {

class TemplateActionsTest : public PrescriptionRecordsFixture
{
protected:
    PrescriptionTemplateService templates{{.box = doctorBox<PrescriptionTemplate>(box_names::kPrescriptionTemplates),
                                           .doctorId = signedInDoctor(),
                                           .clock = clock()}};
    PrescriptionTemplateActions actions{{.templates = &templates, .clock = clock()}};

    std::unique_ptr<PrescriptionWorkspaceState> workspace()
    {
        auto state = std::make_unique<PrescriptionWorkspaceState>(PrescriptionWorkspaceState::Deps{
            .meaningfulContent = [](const QJsonObject &) { return true; }, .mirror = {}, .clock = clock()});
        state->setPatientInfo(PrescriptionPatientInfo("Rahima", "34 Y", "Female", "2026-03-14", "P0012"));
        return state;
    }

    static Medicine drug(const QString &name)
    {
        Medicine m;
        m.id = name;
        m.name = name;
        m.dosage = "1+0+1";
        return m;
    }
};

TEST_F(TemplateActionsTest, ACapturedTemplateAppliesBackWithTheSameContentAndFollowUpDays)
{
    auto source = workspace();
    source->updateClinicalText("diagnosis", "Viral fever");
    source->setMedicines({drug("Napa"), drug("Fexo")});
    source->setAdvice({"Rest"});
    // Midnight a week ahead, captured in the middle of the day.
    source->setFollowUpDate(QDateTime(now.date().addDays(7), QTime(0, 0)), std::nullopt);
    const auto created = run(actions.create(QPointer(source.get()), "  Fever  "));
    ASSERT_TRUE(created.ok) << created.message.toStdString();
    auto stored = templates.findExactByName("fever");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->followUpInDays, 7);

    auto target = workspace();
    target->updateClinicalText("systemicEnquiry", "No cough");
    const auto applied = actions.apply(*target, *stored);
    EXPECT_EQ(applied.message, "✓ Template \"Fever\" loaded");
    EXPECT_EQ(target->clinicalData().diagnosis, "Viral fever");
    EXPECT_EQ(target->clinicalData().systemicEnquiry, QString()) << "a template replaces the sections as a whole";
    ASSERT_EQ(target->medicines().size(), 2);
    EXPECT_EQ(target->medicines().at(1).name, "Fexo");
    EXPECT_EQ(target->adviceLines(), QStringList{"Rest"});
    EXPECT_EQ(target->followUpDate()->date(), now.date().addDays(7));
    EXPECT_EQ(target->patientInfo().name(), "Rahima") << "the patient block is not the template's";
}

TEST_F(TemplateActionsTest, AnExistingNameGoesToTheOverwriteBannerAndDeleteRemovesIt)
{
    auto ws = workspace();
    ws->updateClinicalText("diagnosis", "Dengue");
    ASSERT_TRUE(run(actions.create(QPointer(ws.get()), "Dengue")).ok);

    ws->updateClinicalText("diagnosis", "Dengue with warning signs");
    const auto again = run(actions.create(QPointer(ws.get()), "DENGUE"));
    EXPECT_FALSE(again.ok);
    ASSERT_TRUE(again.existing) << "the same name in another case is an update, not a duplicate";
    EXPECT_EQ(templates.getAllTemplates().size(), 1);

    const auto updated = run(actions.overwrite(QPointer(ws.get()), again.existing));
    EXPECT_TRUE(updated.ok);
    EXPECT_EQ(templates.findExactByName("dengue")->diagnosis, "Dengue with warning signs");
    EXPECT_FALSE(templates.findExactByName("dengue")->isSynced);

    EXPECT_EQ(actions.findForUpdate("nothing").message, PrescriptionTemplateActions::kNoMatch);
    EXPECT_EQ(run(actions.create(QPointer(ws.get()), "  ")).message, PrescriptionTemplateActions::kNameFirst);

    EXPECT_TRUE(run(actions.remove(again.existing)).ok);
    EXPECT_TRUE(templates.getAllTemplates().isEmpty());
}

TEST_F(TemplateActionsTest, UnreadableMedicinesApplyEverythingElseWithAWarning)
{
    PrescriptionTemplate t;
    t.id = "t1";
    t.name = "Broken";
    t.diagnosis = "Asthma";
    t.medicines = {QJsonObject{{"name", 42}}};
    auto ws = workspace();
    ws->setMedicines({drug("Napa")});
    const auto applied = actions.apply(*ws, t);
    EXPECT_TRUE(applied.message.startsWith("Warning: Some medicines could not be loaded ("));
    EXPECT_TRUE(ws->medicines().isEmpty());
    EXPECT_EQ(ws->clinicalData().diagnosis, "Asthma");
}

} // namespace
