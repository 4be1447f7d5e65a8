// The template store: order, search, lookups, copies, use counts, sync marks, follow-up days,
// and the doctor's own box.
#include "prescription_records_fixture.h"

#include "services/prescription/prescription_template_service.h"

using namespace orvanta;
using namespace orvanta::test;

namespace {

class TemplateStoreTest : public PrescriptionRecordsFixture
{
protected:
    PrescriptionTemplateService templates{{.box = doctorBox<PrescriptionTemplate>(box_names::kPrescriptionTemplates),
                                           .doctorId = signedInDoctor(),
                                           .clock = clock()}};

    // Created a minute after the previous one, then used `uses` times.
    PrescriptionTemplateService::TemplatePtr make(const QString &name, int uses = 0,
                                                  std::optional<QString> description = std::nullopt,
                                                  std::optional<QString> category = std::nullopt)
    {
        now = now.addSecs(60);
        PrescriptionTemplate::PrescriptionData content;
        content.name = name;
        content.diagnosis = QStringLiteral("Viral fever");
        content.adviceList = {QStringLiteral("Rest")};
        auto t = run(templates.createTemplate(content));
        t->description = description;
        t->category = category;
        t->usageCount = uses;
        run(templates.updateTemplate(t));
        return t;
    }

    static QStringList names(const QList<PrescriptionTemplateService::TemplatePtr> &list)
    {
        QStringList out;
        for (const auto &t : list)
            out.append(t->name);
        return out;
    }
};

TEST_F(TemplateStoreTest, MostUsedFirstAndEqualCountsNewestFirst)
{
    make("Older", 3);
    make("Newer", 3);
    make("Favourite", 4);
    EXPECT_EQ(names(templates.getAllTemplates()), (QStringList{"Favourite", "Newer", "Older"}));
    EXPECT_EQ(templates.templateCount(), 3);
}

TEST_F(TemplateStoreTest, Search)
{
    make("Fever follow-up", 9);
    make("fever", 1);
    make("Cough", 5, QString("Dry cough, adults"));
    make("Asthma", 2, std::nullopt, QString("Respiratory"));

    EXPECT_EQ(names(templates.searchTemplates("Fever")), (QStringList{"fever", "Fever follow-up"}))
        << "the exact name first, whatever the counts";
    EXPECT_EQ(names(templates.searchTemplates("   ")), (QStringList{"Fever follow-up", "Cough", "Asthma", "fever"}))
        << "blanks find everything, most used first";
    EXPECT_EQ(names(templates.searchTemplates("adults")), QStringList{"Cough"});
    EXPECT_EQ(names(templates.searchTemplates("respir")), QStringList{"Asthma"});
    EXPECT_TRUE(templates.searchTemplates("diabetes").isEmpty());
    EXPECT_EQ(templates.searchTemplates(QString()).size(), 4);
}

TEST_F(TemplateStoreTest, LookupsByNameAndById)
{
    auto fever = make("Fever");
    fever->serverId = QStringLiteral("srv-71");
    run(templates.updateTemplate(fever));

    EXPECT_EQ(templates.findExactByName("  FEVER "), fever);
    EXPECT_EQ(templates.findExactByName(""), nullptr);
    EXPECT_EQ(templates.findExactByName("Fev"), nullptr);
    EXPECT_EQ(templates.getTemplateById(fever->id), fever);
    EXPECT_EQ(templates.getTemplateById("srv-71"), fever);
    EXPECT_EQ(templates.getTemplateById("unknown"), nullptr);
}

TEST_F(TemplateStoreTest, NewTemplatesTakeTheTimeAsIdAndNeverShareOne)
{
    PrescriptionTemplate::PrescriptionData content;
    content.name = QStringLiteral("A");
    auto a = run(templates.createTemplate(content));
    content.name = QStringLiteral("B");
    auto b = run(templates.createTemplate(content)); // the same millisecond
    EXPECT_EQ(a->id, QString::number(now.toMSecsSinceEpoch()));
    EXPECT_NE(a->id, b->id);
    EXPECT_EQ(a->usageCount, 0);
    EXPECT_FALSE(a->isSynced);
    EXPECT_EQ(a->createdAt, now);
    EXPECT_EQ(templates.templateCount(), 2);
}

TEST_F(TemplateStoreTest, ACloneIsANewUnusedUnsyncedCopy)
{
    auto source = make("Fever", 10, QString("Adults"), QString("General"));
    source->isSynced = true;
    source->serverId = QStringLiteral("srv-1");
    run(templates.updateTemplate(source));

    auto copy = run(templates.cloneTemplate(source->id, "Fever (child)"));
    EXPECT_NE(copy->id, source->id);
    EXPECT_EQ(copy->name, "Fever (child)");
    EXPECT_EQ(copy->diagnosis, source->diagnosis);
    EXPECT_EQ(copy->adviceList, source->adviceList);
    EXPECT_EQ(copy->description, "Adults");
    EXPECT_EQ(copy->category, "General");
    EXPECT_EQ(copy->usageCount, 0);
    EXPECT_FALSE(copy->isSynced);
    EXPECT_EQ(copy->serverId, std::nullopt);
    EXPECT_EQ(copy->updatedAt, std::nullopt);
    EXPECT_EQ(source->usageCount, 10) << "the source is untouched";

    try {
        run(templates.cloneTemplate("nope", "X"));
        FAIL() << "cloned a template that does not exist";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Template not found: nope");
    }
}

TEST_F(TemplateStoreTest, UsesSyncMarksAndDeletionAreStored)
{
    auto fever = make("Fever");
    auto cough = make("Cough");
    fever->serverId = QStringLiteral("srv-1");
    run(templates.updateTemplate(fever));

    run(templates.incrementUsage(fever->id));
    run(templates.incrementUsage("unknown"));
    run(templates.markAsSynced(fever->id, QString()));
    run(templates.markAsSynced(cough->id, QString("srv-2")));
    run(templates.deleteTemplate(cough->id));

    // Read back from the file.
    run(templates.box()->close());
    run(templates.init());
    const auto stored = templates.getTemplateById(fever->id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->usageCount, 1);
    EXPECT_EQ(stored->updatedAt, now);
    EXPECT_TRUE(stored->isSynced);
    EXPECT_EQ(stored->serverId, "srv-1") << "an empty server id leaves the known one";
    EXPECT_EQ(templates.getTemplateById(cough->id), nullptr);
    EXPECT_TRUE(templates.getUnsyncedTemplates().isEmpty());
}

// A follow-up a week ahead is seven calendar days, whatever the hour it was captured at.
TEST_F(TemplateStoreTest, FollowUpDaysCountCalendarDays)
{
    now = QDateTime(QDate(2026, 3, 14), QTime(15, 30));
    const struct
    {
        QDateTime followUp;
        qint64 days;
    } cases[] = {
        {QDateTime(QDate(2026, 3, 21), QTime(0, 0)), 7},
        {QDateTime(QDate(2026, 3, 21), QTime(23, 59)), 7},
        {QDateTime(QDate(2026, 3, 15), QTime(0, 0)), 1},
        {QDateTime(QDate(2026, 4, 13), QTime(9, 0)), 30},
    };
    for (const auto &c : cases) {
        PrescriptionTemplate::PrescriptionData content;
        content.name = QStringLiteral("Follow-up ") + c.followUp.toString(Qt::ISODate);
        const auto t = run(templates.createTemplate(content, c.followUp));
        EXPECT_EQ(t->followUpInDays, c.days) << c.followUp.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(templates.getTemplateById(t->id)->followUpInDays, c.days);
    }

    // Applied a few days later at another hour: the same number of days ahead.
    const QDateTime applyAt(QDate(2026, 3, 20), QTime(10, 0));
    EXPECT_EQ(PrescriptionTemplateService::followUpDateFor(7, applyAt), QDateTime(QDate(2026, 3, 27), QTime(10, 0)));
    EXPECT_EQ(PrescriptionTemplateService::followUpDateFor(0, applyAt), std::nullopt);
    EXPECT_EQ(PrescriptionTemplateService::followUpDateFor(std::nullopt, applyAt), std::nullopt);
    EXPECT_EQ(PrescriptionTemplateService::followUpDaysFor(std::nullopt, applyAt), std::nullopt);
}

TEST_F(TemplateStoreTest, BeforeTheBoxIsOpenReadsAreEmptyAndSearchFails)
{
    EXPECT_FALSE(templates.isInitialized());
    EXPECT_TRUE(templates.getAllTemplates().isEmpty());
    EXPECT_EQ(templates.templateCount(), 0);
    EXPECT_EQ(templates.getTemplateById("1"), nullptr);
    EXPECT_TRUE(templates.searchTemplates(QString()).isEmpty());
    try {
        templates.searchTemplates("fever");
        FAIL() << "searched a shut box";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "PrescriptionTemplateService not initialized. Call init() first.");
    }
    run(templates.init());
    EXPECT_TRUE(templates.isInitialized());
}

TEST_F(TemplateStoreTest, EachDoctorHasHisOwnTemplates)
{
    make("Fever");
    doctor.begin(QStringLiteral("77"));
    EXPECT_TRUE(templates.getAllTemplates().isEmpty());
    make("Cough");
    EXPECT_EQ(names(templates.getAllTemplates()), QStringList{"Cough"});

    doctor.end();
    EXPECT_THROW(run(templates.createTemplate({})), std::runtime_error);
    EXPECT_TRUE(templates.getAllTemplates().isEmpty());

    doctor.begin(QStringLiteral("42"));
    EXPECT_EQ(names(templates.getAllTemplates()), QStringList{"Fever"});
}

} // namespace
