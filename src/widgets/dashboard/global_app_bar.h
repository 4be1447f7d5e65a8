#pragma once
// The strip across the top of the main window: the logo, then either the current page's title
// (with the patient list's counts and syncing chip) or, while the prescription workspace is
// open and registered, the workspace's toolbar; at the right the update chip and the user
// button. It owns no state: it draws GlobalAppBarController, the toolbar settings, the
// prescription theme and the update offer, and redraws when they change.
//
// Object names: "globalAppBar", "appBarLogo", "appBarTitleArea", "appBarPageTitle",
// "appBarCountLine", "appBarSyncChip", "appBarRxToolbar", "rxToolbarItem_<item>" (newRx,
// preview, layoutSettings, templateSearch), "rxToolbarMoveLeft_<item>",
// "rxToolbarMoveRight_<item>", "appBarTemplateSearch", "appBarTemplateSearchInput",
// "appBarTemplateUpdate", "appBarTemplateCreate", "appBarLayoutSettingsButton",
// "appBarUpdateChip", "appBarUserButton", "appBarUserName".

#include "providers/rx_toolbar_settings_provider.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace orvanta {

class GlobalAppBarController;
class PrescriptionThemeProvider;
class UpdateProvider;

class GlobalAppBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 52;

    GlobalAppBar(GlobalAppBarController *controller, RxToolbarSettingsProvider *toolbarSettings,
                 PrescriptionThemeProvider *theme, UpdateProvider *updates, QWidget *parent = nullptr);

    void setCurrentPage(const QString &page);
    QString currentPage() const { return _page; }
    // The signed-in user's name; none while nobody (or a nameless user) is signed in.
    void setUserName(const std::optional<QString> &name);
    // The prescription layout edit mode (shows the move arrows).
    void setLayoutEditMode(bool on);
    bool layoutEditMode() const { return _editMode; }
    // Whether a stored template has exactly this (trimmed, case-blind) name; none: never.
    void setTemplateLookup(std::function<bool(const QString &)> lookup);

    // True while the workspace toolbar is shown instead of the title area.
    bool showsRxToolbar() const;
    QWidget *userButton() const;

Q_SIGNALS:
    void userButtonClicked();
    void updateChipClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildLogo();
    QWidget *buildTitleArea();
    QWidget *buildUpdateChip();
    QWidget *buildUserButton();
    void connectSources();
    void refresh();
    void refreshTitleArea();
    void rebuildToolbar();
    void refreshTemplateIcons();
    void refreshUpdateChip();
    QWidget *buildItem(RxToolbarItemId item, bool coloured);
    QWidget *buildItemWithEdit(RxToolbarItemId item, bool coloured);
    QWidget *buildTopbarBtn(const QString &asset, const QColor &fill, const QString &label, std::function<void()> action);
    QWidget *buildClassicAction(const QString &asset, const QString &label, std::function<void()> action);
    QWidget *buildLayoutSettingsBtn();
    QWidget *buildTemplateSearchField();

    QPointer<GlobalAppBarController> _controller;
    QPointer<RxToolbarSettingsProvider> _toolbarSettings;
    QPointer<PrescriptionThemeProvider> _theme;
    QPointer<UpdateProvider> _updates;
    std::function<bool(const QString &)> _templateLookup;

    QString _page;
    bool _editMode = false;
    QStackedWidget *_middle = nullptr;
    QWidget *_titleArea = nullptr;
    QLabel *_title = nullptr;
    QLabel *_countLine = nullptr;
    QWidget *_syncChip = nullptr;
    QWidget *_toolbar = nullptr;
    QHBoxLayout *_toolbarLayout = nullptr;
    QWidget *_searchBox = nullptr;
    QLineEdit *_searchInput = nullptr;
    QWidget *_searchUpdate = nullptr;
    QPushButton *_updateChip = nullptr;
    QLabel *_updateLabel = nullptr;
    QPushButton *_userButton = nullptr;
    QLabel *_userName = nullptr;
    QString _fullUserName;
};

// An SVG asset (named from the program folder, "assets/icons/x.svg") tinted in one colour.
QPixmap tintedAssetIcon(const QString &assetPath, int size, const QColor &color, qreal dpr = 1.0);

} // namespace orvanta
