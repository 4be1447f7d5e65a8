#include "widgets/common/chip_tab_bar.h"
#include "widgets/common/list_tile_surface.h"
#include "widgets/common/min_width_scroll_guard.h"
#include "widgets/common/update_ready_overlay.h"

#include "providers/prescription_theme_provider.h"
#include "services/session/doctor_session_holder.h"
#include "providers/update_provider.h"
#include "services/config/env_config.h"
#include "services/config/preferences.h"
#include "services/update/update_service.h"
#include "support/test_api.h"
#include "support/backend/fake_backend_updates.h"
#include "support/test_support.h"
#include "widgets/update/update_dialogs.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::run;

namespace {
QStringList selectedChips(const ChipTabBar &bar)
{
    QStringList out;
    for (auto *c : bar.chips())
        if (c->property("selected").toBool())
            out << c->text();
    return out;
}
} // namespace

TEST(ChipTabBarTest, FollowsItsControllerBothWays)
{
    TabController tabs(3);
    ChipTabBar bar(&tabs, nullptr, {{"Joints"}, {"Skin"}, {"Scores"}}, QColor(0x7C3AED));
    EXPECT_EQ(selectedChips(bar), QStringList{"Joints"});
    EXPECT_TRUE(bar.chips()[0]->styleSheet().contains("#7c3aed"));
    QTest::mouseClick(bar.chips()[2], Qt::LeftButton);
    EXPECT_EQ(tabs.index(), 2);
    EXPECT_EQ(selectedChips(bar), QStringList{"Scores"});
    tabs.animateTo(1);  // selected by code
    EXPECT_EQ(selectedChips(bar), QStringList{"Skin"});
}

TEST(ChipTabBarTest, ANewControllerReplacesTheOld)
{
    TabController oldTabs(3), newTabs(3, nullptr, 2);
    ChipTabBar bar(&oldTabs, nullptr, {{"A"}, {"B"}, {"C"}}, Qt::red);
    bar.setController(&newTabs);
    EXPECT_EQ(selectedChips(bar), QStringList{"C"});
    oldTabs.animateTo(1);
    EXPECT_EQ(selectedChips(bar), QStringList{"C"});
    QTest::mouseClick(bar.chips()[0], Qt::LeftButton);
    EXPECT_EQ(newTabs.index(), 0);
    EXPECT_EQ(oldTabs.index(), 1);
}

TEST(ChipTabBarTest, ColourlessThemeUsesNavy)
{
    orvanta::test::TempDir dir;
    Preferences::useFileForTesting(dir.file("prefs.ini"));
    DoctorSessionHolder doctor;
    PrescriptionThemeProvider theme(Preferences::instance(), doctor);
    theme.setGlobalTheme(PrescriptionThemeMode::colorless);
    TabController tabs(2);
    ChipTabBar bar(&tabs, &theme, {{"A"}, {"B"}}, QColor(0x7C3AED));
    EXPECT_TRUE(bar.chips()[0]->styleSheet().contains("#1e3a8a"));
    EXPECT_TRUE(bar.chips()[1]->styleSheet().contains("#F8FAFC"));
    theme.setGlobalTheme(PrescriptionThemeMode::colorful);
    EXPECT_TRUE(bar.chips()[0]->styleSheet().contains("#7c3aed"));
}

TEST(MinWidthScrollGuardTest, ScrollsOnlyWhenNarrowerThanTheMinimum)
{
    struct Case { int offered; int childWidth; int range; };
    for (const Case &k : {Case{800, 800, 0}, Case{560, 560, 0}, Case{400, 560, 160}}) {
        auto *child = new QWidget;
        MinWidthScrollGuard guard(560, child);
        guard.resize(k.offered, 300);
        guard.show();
        EXPECT_EQ(child->width(), k.childWidth) << k.offered;
        EXPECT_EQ(guard.scrollRange(), k.range) << k.offered;
        EXPECT_EQ(guard.horizontalScrollBarPolicy(), k.range ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
    MinWidthScrollGuard unsized(560, new QWidget);
    EXPECT_EQ(unsized.sizeHint().width(), 560);
}

TEST(ListTileSurfaceTest, ShadowOnlyWhenGivenAndTheRowIsClipped)
{
    ListTileSurface plain(new QLabel("row"), {Qt::white, 10, QColor(0xE2E8F0), QMargins(4, 4, 4, 4), {}});
    EXPECT_EQ(plain.graphicsEffect(), nullptr);
    plain.resize(200, 50);
    plain.show();
    EXPECT_EQ(plain.surfaceRect(), QRect(4, 4, 192, 42));
    EXPECT_FALSE(plain.child()->mask().isEmpty());
    EXPECT_FALSE(plain.child()->mask().contains(QPoint(0, 0)));  // the corner is cut

    ListTileSurface shadowed(new QLabel("row"),
                             {Qt::white, 10, QColor(0xE2E8F0), {}, {BoxShadow{QColor(0, 0, 0, 20), QPointF(0, 2), 8}}});
    EXPECT_NE(shadowed.graphicsEffect(), nullptr);
}

namespace {

class UpdateOverlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(backend.start());
        backend.install(orvanta::test::registerFakeBackendUpdates);
        EnvConfig::resetForTesting();
        EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), backend.origin());
    }
    void TearDown() override { EnvConfig::resetForTesting(); }
    void offer(bool withSize)
    {
        QJsonObject a = orvanta::test::fakeReleaseAnswer(backend, QStringLiteral("2.3.0"), 41);
        if (!withSize)
            a.remove(QStringLiteral("file_size"));
        backend.state<orvanta::test::FakeUpdatesState>().answer = a;
        run(provider.checkForUpdates(true));
    }
    // Failed installations are collected instead of shown.
    UpdateDialogs::Effects effects()
    {
        UpdateDialogs::Effects fx;
        fx.showFailure = [this](QWidget *, const QString &t) { messages << t; };
        return fx;
    }
    QString text(const UpdateReadyOverlay &o, const char *name) { return o.findChild<QLabel *>(name)->text(); }

    orvanta::test::TempDir dir;
    orvanta::test::FakeBackend backend;
    UpdateService service{{.preferences = orvanta::test::preferencesIn(dir),
                           .installed = InstalledRelease{QStringLiteral("1.4.2"), 30},
                           .downloadFolder = dir.path()}};
    UpdateProvider provider{{service}};
    QStringList messages;
};

} // namespace

TEST_F(UpdateOverlayTest, ChipOffersTheReleaseAndCloseHidesIt)
{
    UpdateReadyOverlay overlay(new QWidget, &provider, effects());
    overlay.resize(1000, 700);
    overlay.show();
    EXPECT_TRUE(overlay.findChild<QWidget *>("updateChip")->isHidden());
    offer(true);
    QWidget *chip = overlay.findChild<QWidget *>("updateChip");
    ASSERT_FALSE(chip->isHidden());
    EXPECT_EQ(text(overlay, "updateChipTitle"), QStringLiteral("Update available — v2.3.0 (build 41)"));
    EXPECT_EQ(text(overlay, "updateChipSubtitle"), "Tap to install (85 MB)");
    EXPECT_EQ(chip->x(), 60);
    EXPECT_EQ(chip->geometry().bottom() + 1, 700 - 24);
    EXPECT_LE(chip->width(), 360);
    EXPECT_EQ(overlay.child()->geometry(), overlay.rect());

    QTest::mouseClick(overlay.findChild<QToolButton *>("updateChipClose"), Qt::LeftButton);
    EXPECT_TRUE(provider.chipDismissed());
    EXPECT_TRUE(chip->isHidden());
    offer(false);  // a later check offers again
    EXPECT_FALSE(chip->isHidden());
    EXPECT_EQ(text(overlay, "updateChipSubtitle"), "Tap to download and install");
}

TEST_F(UpdateOverlayTest, DownloadingChipShowsProgressWhileItRuns)
{
    offer(true);
    UpdateReadyOverlay overlay(new QWidget, &provider, effects());
    overlay.resize(1000, 700);
    overlay.show();
    QStringList seen;
    bool chipsTogether = false;
    QObject::connect(&provider, &UpdateProvider::changed, &overlay, [&] {
        if (!provider.isDownloading())
            return;
        auto *bar = overlay.findChild<QProgressBar *>("downloadingChipBar");
        seen << text(overlay, "downloadingChipText") + (bar->maximum() == 0 ? " (running)" : "");
        chipsTogether |= !overlay.findChild<QWidget *>("updateChip")->isHidden();
    });
    backend.state<orvanta::test::FakeUpdatesState>().installer = QByteArray(4096, 't');
    QWidget *chip = overlay.findChild<QWidget *>("updateChip");
    QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return !messages.isEmpty(); }, 10000));
    ASSERT_FALSE(seen.isEmpty());
    // The download starts at 0 with a bar that runs without a known end.
    EXPECT_EQ(seen.first(), QStringLiteral("Downloading update… 0% (running)"));
    EXPECT_FALSE(chipsTogether);
    EXPECT_TRUE(overlay.findChild<QWidget *>("downloadingChip")->isHidden());
}

TEST(UpdateOverlayPercent, ClampedAndRounded)
{
    EXPECT_EQ(UpdateReadyOverlay::percentOf(0.456), 46);
    EXPECT_EQ(UpdateReadyOverlay::percentOf(0), 0);
    EXPECT_EQ(UpdateReadyOverlay::percentOf(1.3), 100);
    EXPECT_EQ(UpdateReadyOverlay::percentOf(-0.2), 0);
}
