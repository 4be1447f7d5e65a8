#include "data/ai/ai_tools_catalogue.h"
#include "services/clinical/examination_sections_service.h"
#include "services/prescription/template1/template1_category_filter.h"
#include "services/prescription/template1/template1_category_visibility_store.h"
#include "support/doctor_prefs_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvanta;
using Key = Template1SectionKey;

namespace {

class FakeAiTools : public AiToolsCatalogue
{
public:
    QList<AiToolSpecialty> specialties() const override
    {
        return {{"rheumatology", "Rheumatology"}, {"paediatrics", "Paediatrics"}, {"oncology", "Oncology"}};
    }
};

class FakeExamSections : public ExaminationSections
{
public:
    QStringList quick{"general", "respiratory"};
    QStringList extra{"dental"};
    bool fail = false;
    QCoro::Task<QStringList> getQuickAccessSections() override
    {
        if (fail)
            throw std::runtime_error("not a list");
        co_return quick;
    }
    QCoro::Task<QStringList> getExtraPopupTabs() override { co_return extra; }
};

class Template1Test : public ::testing::Test
{
protected:
    test::DoctorPrefs doc;
    FakeAiTools ai;
    FakeExamSections exam;
    Template1ClinicalCatalog catalog{{ai}};
    Template1CategoryVisibilityStore store{{doc.prefs(), doc.scopedKey(), catalog, exam}};

    void record(Key section, const char *json)
    {
        doc.prefs().setString(doc.k(QStringLiteral("t1_cat_vis_v1_") + storageName(section)), QLatin1String(json));
    }
};

TEST_F(Template1Test, RecordsKeepCatalogueOrderAndDropStrangers)
{
    EXPECT_EQ(store.enabledOrdered(Key::diagnosis),
              (QStringList{"Common", "Infectious", "Metabolic", "Cardio", "GI", "Neuro", "Other"}));
    record(Key::diagnosis, R"(["Neuro","Common","Bogus"])");
    test::run(store.ensureLoaded());
    EXPECT_EQ(store.enabledOrdered(Key::diagnosis), (QStringList{"Common", "Neuro"}));
    EXPECT_EQ(Template1CategoryFilter::filterIds(store, Key::diagnosis, catalog.allIds(Key::diagnosis)),
              (QStringList{"Common", "Neuro"}));
    EXPECT_FALSE(store.isEnabled(Key::diagnosis, "GI"));
    for (const char *absent : {R"(["Bogus"])", "[]", "{}"}) {
        record(Key::diagnosis, absent);
        Template1CategoryVisibilityStore fresh{{doc.prefs(), doc.scopedKey(), catalog, exam}};
        EXPECT_TRUE(fresh.isEnabled(Key::diagnosis, "GI")) << absent;
    }
}

TEST_F(Template1Test, TheLastCategoryCannotBeDisabled)
{
    test::run(store.ensureLoaded());
    ASSERT_TRUE(test::run(store.setCategoryEnabled(Key::diagnosis, "GI", false)));
    EXPECT_EQ(doc.prefs().getString(doc.k("t1_cat_vis_v1_diagnosis")),
              R"(["Common","Infectious","Metabolic","Cardio","Neuro","Other"])");
    ASSERT_TRUE(store.setEnabled(Key::diagnosis, {"Cardio"}));
    EXPECT_FALSE(test::run(store.setCategoryEnabled(Key::diagnosis, "Cardio", false)));
    EXPECT_EQ(store.enabledOrdered(Key::diagnosis), QStringList{"Cardio"});
    ASSERT_TRUE(store.enableAll(Key::diagnosis));
    EXPECT_TRUE(store.isEnabled(Key::diagnosis, "Other"));
}

TEST_F(Template1Test, MigrationsRunOncePerDoctor)
{
    doc.prefs().setBool(doc.k("history_tab_allergy"), false);
    doc.prefs().setBool(doc.k("history_tab_travel"), true);
    test::run(store.ensureLoaded());
    EXPECT_EQ(store.enabledOrdered(Key::history),
              (QStringList{"general", "drug", "personal", "family", "surgical", "menstrual", "obsGynae", "occupational",
                           "travel"}));
    EXPECT_EQ(store.enabledOrdered(Key::examination),
              (QStringList{"quick_exam", "custom_hub", "general", "respiratory", "dental"}));

    doc.signIn("8");
    exam.fail = true;
    test::run(store.ensureLoaded());
    EXPECT_EQ(store.enabledOrdered(Key::examination).size(), 19);
    EXPECT_EQ(doc.prefs().getBool(doc.k("t1_cat_vis_exam_migrated_v1")), true);
    EXPECT_TRUE(store.isEnabled(Key::history, "allergy"));
    EXPECT_FALSE(store.isEnabled(Key::history, "travel"));
}

TEST_F(Template1Test, AiToolsFollowTheirCatalogue)
{
    struct Tool
    {
        QString id;
    };
    const QList<Tool> tools{{"rheumatology"}, {"paediatrics"}, {"oncology"}};
    const std::function<QString(const Tool &)> idOf = [](const Tool &t) { return t.id; };
    EXPECT_EQ(Template1CategoryFilter::filterById(store, Key::aiTools, tools, idOf).size(), 3);
    ASSERT_TRUE(store.setEnabled(Key::aiTools, {"oncology", "rheumatology"}));
    const auto kept = Template1CategoryFilter::filterById(store, Key::aiTools, tools, idOf);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept.at(0).id, "rheumatology");
}

TEST(ExaminationSectionsServiceTest, QuickAccessPutsGeneralFirst)
{
    test::DoctorPrefs doc;
    ExaminationSectionsService service({doc.prefs()});
    EXPECT_EQ(test::run(service.getQuickAccessSections()).size(), 4);
    doc.prefs().setString("examination_quick_access", R"(["dental"])");
    EXPECT_EQ(test::run(service.getQuickAccessSections()), (QStringList{"general", "dental"}));
    doc.prefs().setString("examination_quick_access", "nope");
    EXPECT_THROW(test::run(service.getQuickAccessSections()), std::runtime_error);
}

} // namespace
