// The shell's look: the doctor's zoom, the theme and the offline chip reach the app bar, the
// rail, the user menu and the shell's dialogs at once.

#include "dashboard_fixture.h"

#include "providers/zoom_provider.h"
#include "services/sync/online_mode_service.h"
#include "widgets/common/unified_dialog.h"

#include <QAbstractButton>
#include <QLabel>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class DashboardShellLookTest : public DashboardFixture
{
protected:
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMenu *>(w))
                w->close();
        }
        DashboardFixture::TearDown();
    }
    int titlePixelSize() const
    {
        auto *title = shell->appBar()->findChild<QLabel *>(QStringLiteral("appBarPageTitle"));
        title->ensurePolished();
        return title->font().pixelSize();
    }
    // The colour drawn at a point of a widget.
    static QColor pixel(QWidget *w, QPoint at) { return w->grab().toImage().pixelColor(at); }
};

TEST_F(DashboardShellLookTest, ZoomResizesTheShellAtOnce)
{
    makeShell();
    auto *zoom = &holders->zoom;
    ASSERT_DOUBLE_EQ(shell->uiScale(), 1.0);
    EXPECT_EQ(titlePixelSize(), 16);
    EXPECT_EQ(shell->appBar()->height(), 52);

    // No event loop turn in between: the change shows at once.
    zoom->setScale(0.8);
    EXPECT_EQ(titlePixelSize(), 13);
    EXPECT_EQ(shell->appBar()->maximumHeight(), 42);
    EXPECT_EQ(shell->rail()->maximumWidth(), 45);
    auto *button = shell->findChild<AppIconRailButton *>(QStringLiteral("tooltip_Patients"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->maximumHeight(), 38);

    // The user menu opens at the same scale; its zoom row drives the shell.
    QMenu *menu = openUserMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->width(), 182);
    menu->findChild<QAbstractButton *>(QStringLiteral("userMenuZoomIn"))->click();
    EXPECT_EQ(titlePixelSize(), 14);
    closeUserMenu(menu);

    // A window smaller than the design size shrinks the shell in proportion.
    zoom->resetZoom();
    window->resize(1280, 640);
    processEvents();
    EXPECT_DOUBLE_EQ(shell->uiScale(), 0.8);
}

TEST_F(DashboardShellLookTest, AppBarShowsOfflineWhileOnlineModeIsOff)
{
    makeShell();
    auto *chip = shell->appBar()->findChild<QWidget *>(QStringLiteral("appBarOfflineChip"));
    ASSERT_TRUE(chip);
    EXPECT_FALSE(chip->isVisible());

    QMenu *menu = openUserMenu();
    ASSERT_TRUE(menu);
    auto *online = menu->findChild<QAbstractButton *>(QStringLiteral("userMenuOnlineSwitch"));
    online->click();
    EXPECT_FALSE(online->isChecked());
    EXPECT_TRUE(chip->isVisible());
    online->click();
    EXPECT_FALSE(chip->isVisible());
    closeUserMenu(menu);

    // A switch made elsewhere (the workspace's stored choice at start) shows too.
    onlineMode.setOnline(false);
    EXPECT_TRUE(chip->isVisible());
}

TEST_F(DashboardShellLookTest, AppBarMenuAndDialogsFollowTheTheme)
{
    AppThemeScope theme(Brightness::light);
    makeShell();
    const ChromeColors dark = ChromeColors::forBrightness(Brightness::dark);
    const ChromeColors light = ChromeColors::forBrightness(Brightness::light);
    QWidget *bar = shell->appBar();
    // A point of the bar's own background, between the title and the user button.
    const QPoint blank(bar->width() / 2, 4);
    EXPECT_EQ(pixel(bar, blank), light.surface);

    // Switched while the shell is up, as the settings page does.
    theme.apply(Brightness::dark);
    processEvents();
    EXPECT_EQ(pixel(bar, blank), dark.surface);

    QMenu *menu = openUserMenu();
    ASSERT_TRUE(menu);
    auto *profile = menu->findChild<QWidget *>(QStringLiteral("userMenuProfile"));
    ASSERT_TRUE(profile);
    EXPECT_EQ(pixel(profile, QPoint(profile->width() - 4, profile->height() / 2)), dark.surface);
    closeUserMenu(menu);

    auto *dialog = UnifiedProDialog::open({UnifiedProDialog::secondaryButton({})},
                                          UnifiedProDialog::textContent(QStringLiteral("Body")), shell,
                                          QColor(Qt::blue), QStringLiteral("Title"));
    auto *card = dialog->findChild<QWidget *>(QStringLiteral("unifiedProDialogCard"));
    ASSERT_TRUE(card);
    EXPECT_EQ(pixel(card, QPoint(card->width() / 2, 4)), dark.surface);
    dialog->closeWith({});

    // Settings opened from the menu is where the doctor switches back: its bar follows.
    menu = openUserMenu();
    ASSERT_TRUE(menu);
    menu->findChild<QAbstractButton *>(QStringLiteral("userMenuSettings"))->click();
    QWidget *pushedBar = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (pushedBar = shell->findChild<QWidget *>(QStringLiteral("dashboardPushedBar"))); }));
    EXPECT_EQ(pixel(pushedBar, QPoint(pushedBar->width() / 2, 4)), dark.surface);
    theme.apply(Brightness::light);
    processEvents();
    EXPECT_EQ(pixel(pushedBar, QPoint(pushedBar->width() / 2, 4)), light.surface);
    EXPECT_EQ(pixel(bar, blank), light.surface);
}

} // namespace
