#pragma once
// The prescription workspace's toolbar inside the global app bar: the configured items in
// their left, centre and right groups (new prescription, print preview, layout settings, the
// template search box), with move arrows while the layout edit mode is on. It draws the
// toolbar settings, the prescription theme and the callbacks the workspace registered in the
// app bar controller, and rebuilds when the settings or the theme change.
//
// Object names: "appBarRxToolbar", "rxToolbarItem_<item>" (newRx, preview, layoutSettings,
// templateSearch), "rxToolbarMoveLeft_<item>", "rxToolbarMoveRight_<item>",
// "appBarTemplateSearch", "appBarTemplateSearchInput", "appBarTemplateUpdate",
// "appBarTemplateCreate", "appBarLayoutSettingsButton".

#include "providers/rx_toolbar_settings_provider.h"
#include "widgets/common/chrome_colors.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvanta {

class GlobalAppBarController;
class PrescriptionThemeProvider;

class GlobalAppBarToolbar : public QWidget
{
    Q_OBJECT
public:
    // `assets` is the assets folder its icons are read from.
    GlobalAppBarToolbar(GlobalAppBarController *controller, RxToolbarSettingsProvider *settings,
                        PrescriptionThemeProvider *theme, QString assets, QWidget *parent);

    void setLayoutEditMode(bool on);
    bool layoutEditMode() const { return _editMode; }
    // Whether a stored template has exactly this (trimmed, case-blind) name; none: never.
    void setTemplateLookup(std::function<bool(const QString &)> lookup);
    // The chrome colours and the scale to draw with; rebuilds when either changed.
    void setLook(const ChromeColors &colors, double scale);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int px(double v) const { return scaledPx(v, _scale); }
    void rebuild();
    void refreshTemplateIcons();
    void styleSearchField();
    QWidget *buildItem(RxToolbarItemId item, bool coloured);
    QWidget *buildItemWithEdit(RxToolbarItemId item, bool coloured);
    QWidget *buildTopbarBtn(const QString &asset, const QColor &fill, const QString &label,
                            std::function<void()> action);
    QWidget *buildClassicAction(const QString &asset, const QString &label, std::function<void()> action);
    QWidget *buildLayoutSettingsBtn();
    QWidget *buildTemplateSearchField();

    QPointer<GlobalAppBarController> _controller;
    QPointer<RxToolbarSettingsProvider> _settings;
    QPointer<PrescriptionThemeProvider> _theme;
    QString _assets;
    std::function<bool(const QString &)> _templateLookup;
    ChromeColors _colors = ChromeColors::forBrightness(Brightness::light);
    double _scale = 1.0;
    bool _editMode = false;

    QHBoxLayout *_layout = nullptr;
    QWidget *_searchBox = nullptr;
    QLineEdit *_searchInput = nullptr;
    QLabel *_searchIcon = nullptr;
    QPushButton *_searchUpdate = nullptr;
    QPushButton *_searchCreate = nullptr;
};

// An SVG file tinted in one colour.
QPixmap tintedSvgIcon(const QString &file, int size, const QColor &color, qreal dpr = 1.0);

} // namespace orvanta
