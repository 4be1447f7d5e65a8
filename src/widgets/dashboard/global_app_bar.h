#pragma once
// The strip across the top of the main window: the logo, then either the current page's title
// (with the patient list's counts and syncing chip) or, while the prescription workspace is
// open and registered, the workspace's toolbar; at the right the offline chip (while Online
// Mode is off), the update chip and the user button. It owns no state: it draws
// GlobalAppBarController, the toolbar settings, the prescription theme and the update offer,
// and redraws when they change. It draws in the window's theme, following a change of it, at
// the scale the shell gives it.
//
// Object names: "globalAppBar", "appBarLogo", "appBarTitleArea", "appBarPageTitle",
// "appBarCountLine", "appBarSyncChip", "appBarOfflineChip", "appBarUpdateChip",
// "appBarUserButton", "appBarUserName"; the workspace toolbar's are in
// global_app_bar_toolbar.h.

#include "widgets/common/chrome_colors.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace orvanta {

class GlobalAppBarController;
class GlobalAppBarToolbar;
class PrescriptionThemeProvider;
class RxToolbarSettingsProvider;
class UpdateProvider;

class GlobalAppBar : public QWidget
{
    Q_OBJECT
public:
    // Design height; the bar is this times its scale.
    static constexpr int kHeight = 52;

    // `assets` is the assets folder the logo and the toolbar's icons are read from.
    GlobalAppBar(GlobalAppBarController *controller, RxToolbarSettingsProvider *toolbarSettings,
                 PrescriptionThemeProvider *theme, UpdateProvider *updates, QString assets, QWidget *parent = nullptr);

    void setCurrentPage(const QString &page);
    QString currentPage() const { return _page; }
    // The signed-in user's name; none while nobody (or a nameless user) is signed in.
    void setUserName(const std::optional<QString> &name);
    // The prescription layout edit mode (shows the move arrows).
    void setLayoutEditMode(bool on);
    bool layoutEditMode() const;
    // Whether a stored template has exactly this (trimmed, case-blind) name; none: never.
    void setTemplateLookup(std::function<bool(const QString &)> lookup);
    // The scale the window is drawn at: every size and font of the bar follows it at once.
    void setUiScale(double scale);
    double uiScale() const { return _scale; }

    // True while the workspace toolbar is shown instead of the title area.
    bool showsRxToolbar() const;
    QWidget *userButton() const;

Q_SIGNALS:
    void userButtonClicked();
    void updateChipClicked();

private:
    // A pill: a leading glyph or spinner and a line of text.
    struct Chip
    {
        QWidget *box = nullptr;
        QWidget *lead = nullptr;
        QLabel *text = nullptr;
    };

    int px(double v) const { return scaledPx(v, _scale); }
    QWidget *buildLogo();
    QWidget *buildTitleArea();
    QPushButton *buildUserButton();
    void connectSources();
    void applyLook();
    void styleLogo();
    void styleTitleArea();
    void styleChips();
    void styleChip(const Chip &chip, const QColor &fill, const QColor &border, const QColor &text, int radius);
    void styleUserButton();
    void refresh();
    void refreshTitleArea();
    void refreshUpdateChip();
    void elideUserName();

    QPointer<GlobalAppBarController> _controller;
    QPointer<UpdateProvider> _updates;
    QString _assets;

    QString _page;
    ChromeColors _colors = ChromeColors::forBrightness(Brightness::light);
    double _scale = 1.0;
    QStackedWidget *_middle = nullptr;
    QWidget *_titleArea = nullptr;
    QLabel *_logo = nullptr;
    QLabel *_title = nullptr;
    QLabel *_countLine = nullptr;
    GlobalAppBarToolbar *_toolbar = nullptr;
    Chip _syncChip;
    Chip _offlineChip;
    Chip _updateChip;
    QPushButton *_userButton = nullptr;
    QLabel *_userIcon = nullptr;
    QLabel *_userName = nullptr;
    QLabel *_userChevron = nullptr;
    QString _fullUserName;
};

} // namespace orvanta
