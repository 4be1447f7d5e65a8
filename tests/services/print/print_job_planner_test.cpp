#include "services/print/local_print_client.h"
#include "services/print/print_job_planner.h"
#include "support/pdf_pages.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

PrintJobPlanner planner() { return PrintJobPlanner({&test::renderPages}); }

int greyAt(const QImage &image, int x, int y) { return qGray(image.pixel(x, y)); }

TEST(PrintJobPlannerTest, PageSelection)
{
    struct Case
    {
        const char *name;
        PrintOptions options;
        int pageCount;
        int currentPage;
        QList<int> want;
    };
    const auto custom = [](const char *text) {
        PrintOptions o;
        o.rangeMode = PageRangeMode::custom;
        o.rangeText = QString::fromUtf8(text);
        return o;
    };
    PrintOptions evenReversed;
    evenReversed.filter = PageFilter::even;
    evenReversed.reverse = true;
    PrintOptions currentEven;
    currentEven.rangeMode = PageRangeMode::current;
    currentEven.filter = PageFilter::even;
    const QList<Case> cases{
        {"mixed parts", custom("2, 4-6, x, 9,  3-1 , 2"), 5, 1, {2, 4, 5}},
        {"empty text", custom("  "), 3, 1, {1, 2, 3}},
        {"only bad parts", custom("x, 1-2-3, 7"), 3, 1, {1, 2, 3}},
        {"from zero", custom("0-2"), 5, 1, {1, 2}},
        {"even reversed", evenReversed, 4, 1, {4, 2}},
        {"current page filtered away", currentEven, 4, 1, {}},
    };
    // As vectors: QList's == hands memcmp a null pointer when both are empty.
    const auto vec = [](const QList<int> &l) { return std::vector<int>(l.begin(), l.end()); };
    for (const Case &c : cases)
        EXPECT_EQ(vec(PrintJobPlanner::pagesToPrint(c.options, c.pageCount, c.currentPage)), vec(c.want)) << c.name;
}

TEST(PrintJobPlannerTest, SheetsAndRelayoutTest)
{
    PrintOptions two;
    two.perSheet = PagesPerSheet::two;
    EXPECT_EQ(PrintJobPlanner::sheets(two, 5), 3);
    PrintOptions four;
    four.perSheet = PagesPerSheet::four;
    EXPECT_EQ(PrintJobPlanner::sheets(four, 3), 1);

    const PrintOptions plain;
    EXPECT_FALSE(PrintJobPlanner::needsRelayout(plain, {1}, 1));
    PrintOptions margin;
    margin.marginsMm.setTop(10);
    EXPECT_TRUE(PrintJobPlanner::needsRelayout(margin, {1}, 1));
    PrintOptions thermal;
    thermal.paperSize = PaperSize::thermal80mm;
    EXPECT_TRUE(PrintJobPlanner::needsRelayout(thermal, {1}, 1));
}

TEST(PrintJobPlannerTest, NothingChosenPrintsNothing)
{
    PrintOptions currentEven;
    currentEven.rangeMode = PageRangeMode::current;
    currentEven.filter = PageFilter::even;
    const QByteArray pdf = test::greyPagesPdf(3);
    EXPECT_FALSE(planner().prepare(pdf, currentEven, 3, 1).has_value());
    EXPECT_EQ(PrintJobPlanner::route(true, 0, true, true), PrintRoute::nothing);
    EXPECT_EQ(PrintJobPlanner::route(true, 2, true, false), PrintRoute::systemDialog);
    EXPECT_EQ(PrintJobPlanner::route(true, 2, true, true), PrintRoute::localService);
}

TEST(PrintJobPlannerTest, OnlyACompletedJobEndsTheJob)
{
    PrintJobResponse completed;
    completed.success = true;
    EXPECT_EQ(PrintJobPlanner::afterLocalJob(completed), AfterLocalJob::done);
    PrintJobResponse queued;
    queued.status = QStringLiteral("QUEUED");
    EXPECT_EQ(PrintJobPlanner::afterLocalJob(queued), AfterLocalJob::askBeforeSystemDialog);
}

TEST(PrintJobPlannerTest, UnchangedDocumentIsSentAsItIs)
{
    const QByteArray pdf = test::greyPagesPdf(1);
    const auto job = planner().prepare(pdf, PrintOptions(), 1, 1);
    ASSERT_TRUE(job);
    EXPECT_FALSE(job->relaidOut);
    EXPECT_EQ(job->pdf, pdf);
    EXPECT_EQ(job->paperName, "A4");
}

TEST(PrintJobPlannerTest, FourPerSheetPutsThreePagesOnOneSheet)
{
    PrintOptions four;
    four.perSheet = PagesPerSheet::four;
    const auto job = planner().prepare(test::greyPagesPdf(3), four, 3, 1);
    ASSERT_TRUE(job && job->relaidOut);
    const QList<QImage> sheets = test::renderAll(job->pdf);
    ASSERT_EQ(sheets.size(), 1);
    const QImage &sheet = sheets.first();
    const int w = sheet.width();
    const int h = sheet.height();
    EXPECT_EQ(greyAt(sheet, w / 4, h / 4), 20);
    EXPECT_EQ(greyAt(sheet, 3 * w / 4, h / 4), 40);
    EXPECT_EQ(greyAt(sheet, w / 4, 3 * h / 4), 60);
    EXPECT_EQ(greyAt(sheet, 3 * w / 4, 3 * h / 4), 255);
}

TEST(PrintJobPlannerTest, EvenPagesReversedComeOutLastFirst)
{
    PrintOptions o;
    o.filter = PageFilter::even;
    o.reverse = true;
    const auto job = planner().prepare(test::greyPagesPdf(4), o, 4, 1);
    ASSERT_TRUE(job);
    const QList<QImage> pages = test::renderAll(job->pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(greyAt(pages.at(0), pages.at(0).width() / 2, pages.at(0).height() / 2), 80);
    EXPECT_EQ(greyAt(pages.at(1), pages.at(1).width() / 2, pages.at(1).height() / 2), 40);
}

TEST(PrintJobPlannerTest, ThermalPaperIsEightyByTwoNinetySeven)
{
    PrintOptions thermal;
    thermal.paperSize = PaperSize::thermal80mm;
    thermal.orientation = PageOrientation::landscape;
    const auto job = planner().prepare(test::greyPagesPdf(2), thermal, 2, 1);
    ASSERT_TRUE(job);
    EXPECT_EQ(test::renderAll(job->pdf).size(), 2);
    const QSizeF size = test::pagePoints(job->pdf, 0);
    EXPECT_NEAR(size.width(), 80 * 72 / 25.4, 0.5);
    EXPECT_NEAR(size.height(), 297 * 72 / 25.4, 0.5);
    EXPECT_EQ(job->paperName, "THERMAL80MM");
}

TEST(PrintJobPlannerTest, TopMarginLeavesTheTopBlank)
{
    PrintOptions o;
    o.marginsMm.setTop(10);
    const auto job = planner().prepare(test::greyPagesPdf(1), o, 1, 1);
    ASSERT_TRUE(job && job->relaidOut);
    const QImage page = test::renderAll(job->pdf).first();
    const int x = page.width() / 2;
    // 10 mm are 28.35 points: rows 0 to 27 are blank, the page image starts by row 29.
    EXPECT_EQ(greyAt(page, x, 0), 255);
    EXPECT_EQ(greyAt(page, x, 27), 255);
    EXPECT_EQ(greyAt(page, x, 30), 20);
}

TEST(PrintJobPlannerTest, UnreadableDocumentFailsTheRelayout)
{
    PrintOptions two;
    two.perSheet = PagesPerSheet::two;
    EXPECT_THROW(planner().prepare("not a pdf", two, 2, 1), std::runtime_error);
}

} // namespace
