#include "services/pdf/pdf_box.h"
#include "services/pdf/pdf_flowing_column.h"
#include "services/pdf/pdf_page_writer.h"
#include "services/pdf/pdf_partition.h"

#include "pdf_test_support.h"

using namespace orvanta;
using orvanta::test::FakeLines;

namespace {

PdfElementPtr box(qreal height) { return PdfBox::spacer(40, height); }

QList<int> placed(const PdfFlowingColumn &c) { return c.offsets().keys(); }

} // namespace

TEST(PdfFlowingColumn, PlacementRules)
{
    struct Case
    {
        const char *name;
        QList<qreal> heights;
        qreal offered;
        QList<int> placed;
        int next;
        qreal height;
    };
    const Case cases[] = {
        {"empty column", {}, 100, {}, 0, 0},
        {"everything fits", {10, 10, 10}, 100, {0, 1, 2}, 3, 30},
        {"a hundredth over still fits", {50, 50.009}, 100, {0, 1}, 2, 100},
        {"more than a hundredth over moves", {50, 50.02}, 100, {0}, 1, 50.5},
        {"short page takes exactly one child", {30, 5}, 10, {0}, 1, 30},
        {"short page, last child", {30}, 10, {0}, 1, 10},
        {"oversized first child overflows a full page", {150, 10}, 100, {0}, 1, 100.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<PdfElementPtr> children;
        for (qreal h : c.heights)
            children.append(box(h));
        PdfFlowingColumn column(children);
        column.layout(nullptr, {200, c.offered});
        EXPECT_EQ(placed(column), c.placed);
        EXPECT_EQ(column.context().nextIndex, c.next);
        EXPECT_NEAR(column.size().height(), c.height, 1e-9);
    }

    // An unbounded layout places everything.
    PdfFlowingColumn all({box(500), box(500)});
    all.layout(nullptr, {200, PdfConstraints::kUnbounded});
    EXPECT_EQ(placed(all), (QList<int>{0, 1}));
    EXPECT_EQ(all.size().height(), 1000);
}

TEST(PdfFlowingColumn, OversizedChildWaitsForAFullPage)
{
    PdfFlowingColumn column({box(150)});
    column.layout(nullptr, {200, 100}); // a full page: the child overflows it
    EXPECT_EQ(placed(column), QList<int>{0});
    // A page shorter than the largest seen is not full: the child moves on.
    column.resetContext();
    column.layout(nullptr, {200, 80});
    EXPECT_TRUE(placed(column).isEmpty());
    EXPECT_EQ(column.context().nextIndex, 0);
    EXPECT_EQ(column.largestHeightSeen(), 100);
}

TEST(PdfFlowingColumn, FlowingTextSplitsAndContinues)
{
    auto lines = std::make_shared<FakeLines>(10, 10);
    PdfFlowingColumn column({box(20), lines, box(5)});

    // 55 points left below the first child: five whole lines go on this page.
    column.layout(nullptr, {200, 75});
    EXPECT_EQ(placed(column), (QList<int>{0, 1}));
    EXPECT_EQ(column.context().nextIndex, 1);
    EXPECT_EQ(lines->next(), 5);
    EXPECT_NEAR(column.size().height(), 70.5, 1e-9);
    const auto page1 = column.saveContext();

    column.restoreContext(*page1);
    column.layout(nullptr, {200, 75});
    EXPECT_EQ(placed(column), (QList<int>{1, 2}));
    EXPECT_EQ(lines->start(), 5);
    EXPECT_EQ(column.context().nextIndex, 3);
    const auto page2 = column.saveContext();

    // Painting page 1 again after page 2 was laid out: the same lines, from the top.
    column.applyContext(*page1);
    column.layout(nullptr, {200, 75});
    EXPECT_EQ(placed(column), (QList<int>{0, 1}));
    lines->painted.clear();
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    PdfPaintContext ctx{painter};
    column.paint(ctx, QPointF(0, 0));
    ASSERT_EQ(lines->painted.size(), 5);
    EXPECT_EQ(lines->painted.first(), qMakePair(0, qreal(20)));
    EXPECT_EQ(lines->painted.last(), qMakePair(4, qreal(60)));

    column.applyContext(*page2);
    column.layout(nullptr, {200, 75});
    lines->painted.clear();
    column.paint(ctx, QPointF(0, 0));
    ASSERT_EQ(lines->painted.size(), 5);
    EXPECT_EQ(lines->painted.first(), qMakePair(5, qreal(0)));

    // Less than 18 points left: the text moves whole to the next page.
    auto late = std::make_shared<FakeLines>(10, 10);
    PdfFlowingColumn tight({box(60), late});
    tight.layout(nullptr, {200, 75});
    EXPECT_EQ(placed(tight), QList<int>{0});
    EXPECT_EQ(tight.context().nextIndex, 1);
    EXPECT_EQ(tight.context().nextState, nullptr);
}

TEST(PdfPageWriter, ColumnsSideBySideUntilBothEnd)
{
    // 20 rows of 100 points on the left, 3 on the right; 640 points of content per page.
    QList<std::shared_ptr<FakeLines>> left, right;
    QList<PdfElementPtr> leftChildren, rightChildren;
    for (int i = 0; i < 20; ++i) {
        left.append(std::make_shared<FakeLines>(1, 100, false));
        leftChildren.append(left.last());
    }
    for (int i = 0; i < 3; ++i) {
        right.append(std::make_shared<FakeLines>(1, 100, false));
        rightChildren.append(right.last());
    }
    auto partition = std::make_shared<PdfPartition>(
        QList<PdfPartition::Part>{{std::make_shared<PdfFlowingColumn>(leftChildren), 200},
                                  {PdfBox::spacer(0, 0), 10},
                                  {std::make_shared<PdfFlowingColumn>(rightChildren), std::nullopt}});

    QList<int> headersFor;
    QList<PdfPageInfo> layers;
    PdfDocumentSpec spec;
    spec.pageSize = QSizeF(500, 700);
    spec.margins = QMarginsF(20, 30, 20, 30);
    spec.header = [&headersFor](int page) {
        headersFor.append(page);
        return PdfBox::spacer(10, page == 1 ? 40 : 0);
    };
    spec.background = [&layers](const PdfPageInfo &info) {
        layers.append(info);
        return QList<PdfPlaced>{};
    };
    spec.content = {partition};
    const QByteArray pdf = PdfPageWriter::write(spec);

    // Six rows a page (the header of page 1 leaves 600 points): 6 + 6 + 6 + 2.
    EXPECT_EQ(PdfPageWriter::lastPageCount(), 4);
    EXPECT_EQ(headersFor, (QList<int>{1, 2, 3, 4}));
    ASSERT_EQ(layers.size(), 4);
    EXPECT_EQ(layers.first().headerHeight, 40);
    EXPECT_EQ(layers.at(1).headerHeight, 0);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(left.at(i)->painted.size(), 1); // each row exactly once
    }
    EXPECT_EQ(left.at(0)->painted.first().second, 70); // below the header
    EXPECT_EQ(left.at(5)->painted.first().second, 570);
    EXPECT_EQ(left.at(6)->painted.first().second, 30); // top of page 2
    for (const auto &r : right)
        EXPECT_EQ(r->painted.size(), 1);
    auto doc = test::openPdf(pdf);
    EXPECT_EQ(doc->pageCount(), 4);
}

TEST(PdfPageWriter, RunawayLayoutStopsAtThePageLimit)
{
    PdfDocumentSpec spec;
    spec.pageSize = QSizeF(300, 300);
    for (int i = 0; i < 51; ++i)
        spec.content.append(PdfBox::spacer(10, 280));
    EXPECT_THROW(PdfPageWriter::write(spec), PdfTooManyPagesError);
    spec.content.removeLast();
    EXPECT_NO_THROW(PdfPageWriter::write(spec));
    EXPECT_EQ(PdfPageWriter::lastPageCount(), 50);
}
