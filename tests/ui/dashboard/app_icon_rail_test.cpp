#include "dashboard_fixture.h"

#include <QEnterEvent>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class AppIconRailTest : public ::testing::Test
{};

AppIconRailButton::Spec spec(QStringList *log, bool withDoubleTap)
{
    AppIconRailButton::Spec s;
    s.accentColor = QColor::fromRgb(0xFF2E7D32);
    s.title = QStringLiteral("Patients");
    s.icon = QStringLiteral("people");
    s.onTap = [log] { *log << QStringLiteral("tap"); };
    if (withDoubleTap)
        s.onDoubleTap = [log] { *log << QStringLiteral("double"); };
    return s;
}

TEST_F(AppIconRailTest, TapsUnder350MsApartAreADoubleTapOnlyWithAHandler)
{
    const struct
    {
        qint64 gapMs;
        bool doubleTap;
        QStringList expected;
    } rows[] = {
        {349, true, {"tap", "double"}},
        {350, true, {"tap", "tap"}},
        {10, false, {"tap", "tap"}},
    };
    for (const auto &r : rows) {
        QStringList log;
        qint64 now = 1'000'000;
        AppIconRailButton b(spec(&log, r.doubleTap), [&now] { return now; });
        b.resize(56, 48);
        QTest::mouseClick(&b, Qt::LeftButton);
        now += r.gapMs;
        QTest::mouseClick(&b, Qt::LeftButton);
        EXPECT_EQ(log, r.expected) << r.gapMs;
    }
    // A third quick tap after a double tap is a double tap again.
    QStringList log;
    qint64 now = 5'000'000;
    AppIconRailButton b(spec(&log, true), [&now] { return now; });
    b.resize(56, 48);
    for (int i = 0; i < 3; ++i, now += 100)
        QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(log, (QStringList{"tap", "double", "double"}));
}

TEST_F(AppIconRailTest, ContentPrefersAssetThenTextThenGlyph)
{
    QStringList log;
    AppIconRailButton::Spec s = spec(&log, false);
    s.assetIcon = sourceAssetsDir() + QStringLiteral("/icons/appointment.svg");
    s.customIcon = QStringLiteral("Rx");
    AppIconRailButton b(s);
    EXPECT_EQ(b.contentKind(), QStringLiteral("asset"));
    s.assetIcon.clear();
    b.setSpec(s);
    EXPECT_EQ(b.contentKind(), QStringLiteral("text"));
    s.customIcon.clear();
    b.setSpec(s);
    EXPECT_EQ(b.contentKind(), QStringLiteral("glyph"));
}

TEST_F(AppIconRailTest, HoverLightensAnIdleButtonButNotASelectedOne)
{
    QStringList log;
    AppIconRailButton::Spec s = spec(&log, false);
    AppIconRailButton b(s);
    b.resize(56, 48);
    const QColor accent = s.accentColor;
    EXPECT_NEAR(b.fillColor().alphaF(), 0.10, 0.01);
    EXPECT_NEAR(b.borderColor().alphaF(), 0.32, 0.01);
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(&b, &enter);
    EXPECT_TRUE(b.isHovered());
    EXPECT_NEAR(b.fillColor().alphaF(), 0.18, 0.01);
    EXPECT_NEAR(b.borderColor().alphaF(), 0.50, 0.01);

    s.selected = true;
    b.setSpec(s);
    EXPECT_EQ(b.fillColor(), accent);
    EXPECT_EQ(b.borderColor(), accent);
    EXPECT_EQ(b.foregroundColor(), QColor(Qt::white));

    // Muted idle: grey on a light theme instead of the accent.
    s.selected = false;
    s.mutedIdle = true;
    b.setSpec(s);
    EXPECT_EQ(b.foregroundColor(), QColor::fromRgb(0xFF64748B));
}

TEST_F(AppIconRailTest, GlowPulsesAndStopsAtRest)
{
    QStringList log;
    AppIconRailButton::Spec s = spec(&log, false);
    s.glow = true;
    AppIconRailButton b(s);
    EXPECT_TRUE(b.isPulsing());
    QTest::qWait(300);
    EXPECT_GT(b.pulseValue(), 0.0);
    s.glow = false;
    b.setSpec(s);
    EXPECT_FALSE(b.isPulsing());
    EXPECT_EQ(b.pulseValue(), 0.0);
    s.glow = true;
    b.setSpec(s);
    EXPECT_TRUE(b.isPulsing());
}

TEST_F(AppIconRailTest, ShadeFollowsTheBorderedEdge)
{
    for (AppIconRailEdge edge : {AppIconRailEdge::start, AppIconRailEdge::end}) {
        AppIconRailColumn col(edge);
        col.resize(AppIconRailColumn::kWidth, 400);
        col.show();
        processEvents();
        auto *shade = col.findChild<QWidget *>(QStringLiteral("appIconRailShade"));
        ASSERT_TRUE(shade);
        EXPECT_TRUE(shade->testAttribute(Qt::WA_TransparentForMouseEvents));
        if (edge == AppIconRailEdge::start)
            EXPECT_LE(shade->geometry().left(), 1);
        else
            EXPECT_GE(shade->geometry().right(), AppIconRailColumn::kWidth - 2);
        EXPECT_EQ(col.width(), 56);
    }
}

} // namespace
