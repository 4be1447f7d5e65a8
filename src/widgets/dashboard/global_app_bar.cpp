#include "widgets/dashboard/global_app_bar.h"

#include "providers/global_app_bar_controller.h"
#include "providers/update_provider.h"
#include "utils/asset_bundle.h"
#include "widgets/common/brightness_watcher.h"
#include "widgets/dashboard/global_app_bar_toolbar.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orvanta {

namespace {

QLabel *glyph(const QString &name, QWidget *parent)
{
    auto *l = new QLabel(name, parent);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

void styleGlyph(QLabel *l, int size, const QColor &color)
{
    QFont f(QStringLiteral("Material Icons"));
    f.setPixelSize(size);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(cssColor(color)));
}

// A push button does not grow with the row of labels inside it.
void fitToRow(QPushButton *b)
{
    b->layout()->invalidate();
    b->setMinimumWidth(b->layout()->sizeHint().width());
}

// The spinning ring of the syncing chip.
class SpinnerDot : public QWidget
{
public:
    explicit SpinnerDot(QWidget *parent) : QWidget(parent)
    {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            _angle = (_angle + 30) % 360;
            update();
        });
        timer->start(80);
    }
    void setColor(const QColor &c)
    {
        _color = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double stroke = 1.5 * width() / 12.0;
        p.setPen(QPen(_color, stroke, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke), -_angle * 16, 270 * 16);
    }

private:
    int _angle = 0;
    QColor _color = QColor::fromRgb(0xFF2563EB);
};

} // namespace

GlobalAppBar::GlobalAppBar(GlobalAppBarController *controller, RxToolbarSettingsProvider *toolbarSettings,
                           PrescriptionThemeProvider *theme, UpdateProvider *updates, QString assets, QWidget *parent)
    : QWidget(parent), _controller(controller), _updates(updates), _assets(std::move(assets))
{
    setObjectName(QStringLiteral("globalAppBar"));
    setAttribute(Qt::WA_StyledBackground);

    auto *row = new QHBoxLayout(this);
    row->addWidget(buildLogo());
    _middle = new QStackedWidget(this);
    _middle->setStyleSheet(QStringLiteral("QStackedWidget { background: transparent; }"));
    row->addWidget(_middle, 1);
    _middle->addWidget(buildTitleArea());
    _toolbar = new GlobalAppBarToolbar(controller, toolbarSettings, theme, _assets, _middle);
    _middle->addWidget(_toolbar);

    _offlineChip.box = new QFrame(this);
    _offlineChip.box->setObjectName(QStringLiteral("appBarOfflineChip"));
    _offlineChip.box->setToolTip(QStringLiteral("Online Mode is off: nothing is uploaded or downloaded until it is "
                                                "switched on again in the user menu."));
    _offlineChip.lead = glyph(QStringLiteral("cloud_off"), _offlineChip.box);
    _offlineChip.text = new QLabel(QStringLiteral("Offline"), _offlineChip.box);
    row->addWidget(_offlineChip.box, 0, Qt::AlignVCenter);

    auto *update = new QPushButton(this);
    update->setObjectName(QStringLiteral("appBarUpdateChip"));
    update->setCursor(Qt::PointingHandCursor);
    update->setFocusPolicy(Qt::NoFocus);
    _updateChip.box = update;
    _updateChip.lead = glyph(QStringLiteral("system_update_alt"), update);
    _updateChip.text = new QLabel(update);
    _updateChip.text->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(update, &QPushButton::clicked, this, &GlobalAppBar::updateChipClicked);
    row->addWidget(update);

    for (const Chip *chip : {&_syncChip, &_offlineChip, &_updateChip}) {
        auto *l = new QHBoxLayout(chip->box);
        l->addWidget(chip->lead);
        l->addWidget(chip->text);
    }
    row->addWidget(buildUserButton());

    connectSources();
    new BrightnessWatcher(this, [this] { applyLook(); });
    applyLook();
    refresh();
    refreshUpdateChip();
}

QWidget *GlobalAppBar::buildLogo()
{
    _logo = new QLabel(this);
    _logo->setObjectName(QStringLiteral("appBarLogo"));
    return _logo;
}

QWidget *GlobalAppBar::buildTitleArea()
{
    _titleArea = new QWidget(_middle);
    _titleArea->setObjectName(QStringLiteral("appBarTitleArea"));
    auto *titleRow = new QHBoxLayout(_titleArea);
    titleRow->setContentsMargins(0, 0, 0, 0);
    auto *titleColumn = new QVBoxLayout;
    titleColumn->setSpacing(0);
    titleColumn->addStretch();
    _title = new QLabel(_titleArea);
    _title->setObjectName(QStringLiteral("appBarPageTitle"));
    _countLine = new QLabel(_titleArea);
    _countLine->setObjectName(QStringLiteral("appBarCountLine"));
    _countLine->setTextFormat(Qt::RichText);
    titleColumn->addWidget(_title);
    titleColumn->addWidget(_countLine);
    titleColumn->addStretch();
    titleRow->addLayout(titleColumn);
    _syncChip.box = new QFrame(_titleArea);
    _syncChip.box->setObjectName(QStringLiteral("appBarSyncChip"));
    _syncChip.lead = new SpinnerDot(_syncChip.box);
    _syncChip.text = new QLabel(QStringLiteral("Syncing..."), _syncChip.box);
    titleRow->addWidget(_syncChip.box, 0, Qt::AlignVCenter);
    titleRow->addStretch();
    return _titleArea;
}

QPushButton *GlobalAppBar::buildUserButton()
{
    _userButton = new QPushButton(this);
    _userButton->setObjectName(QStringLiteral("appBarUserButton"));
    _userButton->setCursor(Qt::PointingHandCursor);
    _userButton->setFocusPolicy(Qt::NoFocus);
    auto *row = new QHBoxLayout(_userButton);
    _userIcon = glyph(QStringLiteral("account_circle"), _userButton);
    _userName = new QLabel(_userButton);
    _userName->setObjectName(QStringLiteral("appBarUserName"));
    _userName->setAttribute(Qt::WA_TransparentForMouseEvents);
    _userChevron = glyph(QStringLiteral("expand_more"), _userButton);
    row->addWidget(_userIcon);
    row->addWidget(_userName);
    row->addWidget(_userChevron);
    _fullUserName = QStringLiteral("DOCTOR");
    connect(_userButton, &QPushButton::clicked, this, &GlobalAppBar::userButtonClicked);
    return _userButton;
}

void GlobalAppBar::connectSources()
{
    if (_controller)
        connect(_controller, &GlobalAppBarController::changed, this, [this] { refresh(); });
    if (_updates)
        connect(_updates, &UpdateProvider::changed, this, [this] { refreshUpdateChip(); });
}

// --- Look: colours of the window's theme, sizes at the bar's scale ----------------------

void GlobalAppBar::setUiScale(double scale)
{
    if (qFuzzyCompare(scale, _scale))
        return;
    _scale = scale;
    applyLook();
}

void GlobalAppBar::applyLook()
{
    _colors = ChromeColors::of(this);
    setFixedHeight(px(kHeight));
    setStyleSheet(QStringLiteral("QWidget#globalAppBar { background: %1; border-bottom: 1px solid %2; }")
                      .arg(cssColor(_colors.surface), cssColor(_colors.border)));
    auto *row = static_cast<QHBoxLayout *>(layout());
    row->setContentsMargins(px(12), 0, px(12), 1);
    row->setSpacing(px(12));
    styleLogo();
    styleTitleArea();
    styleChips();
    styleUserButton();
    _toolbar->setLook(_colors, _scale);
    refreshTitleArea();
}

void GlobalAppBar::styleLogo()
{
    const QPixmap logoImage(AssetBundle::fileIn(_assets, QStringLiteral("orvanta-logo.png")));
    if (!logoImage.isNull()) {
        _logo->setPixmap(logoImage.scaledToHeight(px(32), Qt::SmoothTransformation));
        return;
    }
    // Without the image file the product name stands in.
    _logo->setText(QStringLiteral("<b style='color:%1'>Orvanta</b> <b style='color:%2'>RX</b>")
                       .arg(cssColor(_colors.link), cssColor(_colors.danger)));
    _logo->setStyleSheet(QStringLiteral("font-size: %1px; background: transparent;").arg(px(18)));
}

void GlobalAppBar::styleTitleArea()
{
    _titleArea->layout()->setSpacing(px(10));
    _title->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: 600; color: %2; background: transparent;")
                              .arg(px(16))
                              .arg(cssColor(_colors.ink)));
    _countLine->setStyleSheet(QStringLiteral("font-size: %1px; color: %2; background: transparent;")
                                  .arg(px(12))
                                  .arg(cssColor(_colors.inkSoft)));
}

void GlobalAppBar::styleChip(const Chip &chip, const QColor &fill, const QColor &border, const QColor &text, int radius)
{
    const QString type
        = qobject_cast<QPushButton *>(chip.box) ? QStringLiteral("QPushButton") : QStringLiteral("QFrame");
    chip.box->setStyleSheet(QStringLiteral("%1#%2 { background: %3; border: 1px solid %4; border-radius: %5px; }")
                                .arg(type, chip.box->objectName(), cssColor(fill), cssColor(border))
                                .arg(radius));
    chip.box->layout()->setContentsMargins(px(8), px(3), px(10), px(3));
    chip.box->layout()->setSpacing(px(6));
    chip.text->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: 600; color: %2; background: transparent; "
                                            "border: none;")
                                 .arg(px(12))
                                 .arg(cssColor(text)));
}

void GlobalAppBar::styleChips()
{
    const ChromeColors &c = _colors;
    styleChip(_syncChip, c.infoFill, c.infoBorder, c.info, px(11));
    _syncChip.lead->setFixedSize(px(12), px(12));
    static_cast<SpinnerDot *>(_syncChip.lead)->setColor(c.info);

    styleChip(_offlineChip, c.warnFill, c.warnBorder, c.warn, px(11));
    styleGlyph(static_cast<QLabel *>(_offlineChip.lead), px(14), c.warn);

    // The update offer is red-orange in both themes.
    const QColor updateInk = QColor::fromRgb(0xFFFE3001);
    styleChip(_updateChip, c.infoFill, c.infoBorder, updateInk, px(8));
    _updateChip.box->setFixedHeight(px(32));
    styleGlyph(static_cast<QLabel *>(_updateChip.lead), px(16), updateInk);
    fitToRow(static_cast<QPushButton *>(_updateChip.box));
}

void GlobalAppBar::styleUserButton()
{
    // A dark slate pill on the light bar; one shade lighter than the dark bar under a dark theme.
    const QColor fill = QColor::fromRgb(_colors.isDark() ? 0xFF334155 : 0xFF1E293B);
    const QColor edge = QColor::fromRgb(_colors.isDark() ? 0xFF475569 : 0xFF0F172A);
    _userButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 2px; }")
            .arg(cssColor(fill), cssColor(edge)));
    _userButton->setFixedHeight(px(28));
    _userButton->layout()->setContentsMargins(px(8), 0, px(8), 0);
    _userButton->layout()->setSpacing(px(6));
    styleGlyph(_userIcon, px(16), Qt::white);
    styleGlyph(_userChevron, px(14), Qt::white);
    // Font set directly, not by style sheet: the ellipsis is measured with it before polish.
    QFont nameFont = _userName->font();
    nameFont.setPixelSize(px(11));
    nameFont.setBold(true);
    _userName->setFont(nameFont);
    _userName->setStyleSheet(QStringLiteral("color: white; background: transparent; border: none;"));
    elideUserName();
}

// --- Contents -----------------------------------------------------------------------------

void GlobalAppBar::setCurrentPage(const QString &page)
{
    if (_page == page)
        return;
    _page = page;
    refresh();
}

void GlobalAppBar::setUserName(const std::optional<QString> &name)
{
    _fullUserName = name && !name->isEmpty() ? name->toUpper() : QStringLiteral("DOCTOR");
    elideUserName();
}

void GlobalAppBar::elideUserName()
{
    const int maxWidth = px(140);
    _userName->setText(QFontMetrics(_userName->font()).elidedText(_fullUserName, Qt::ElideRight, maxWidth));
    _userName->setToolTip(_fullUserName);
    _userName->setMaximumWidth(maxWidth);
    fitToRow(_userButton);
}

void GlobalAppBar::setLayoutEditMode(bool on) { _toolbar->setLayoutEditMode(on); }

bool GlobalAppBar::layoutEditMode() const { return _toolbar->layoutEditMode(); }

void GlobalAppBar::setTemplateLookup(std::function<bool(const QString &)> lookup)
{
    _toolbar->setTemplateLookup(std::move(lookup));
}

bool GlobalAppBar::showsRxToolbar() const
{
    return _page == QLatin1String("Prescription") && _controller && _controller->isRegistered();
}

QWidget *GlobalAppBar::userButton() const { return _userButton; }

void GlobalAppBar::refresh()
{
    const bool toolbar = showsRxToolbar();
    _middle->setCurrentWidget(toolbar ? static_cast<QWidget *>(_toolbar) : _titleArea);
    if (!toolbar)
        refreshTitleArea();
    _offlineChip.box->setVisible(_controller && !_controller->onlineMode());
}

void GlobalAppBar::refreshTitleArea()
{
    const std::optional<QString> header = _controller ? _controller->pageTitle() : std::nullopt;
    _title->setText(header.value_or(_page));
    if (_controller && _controller->showsCounts()) {
        const QString tail
            = _controller->isLocalOnly() ? QStringLiteral(" local patients)") : QStringLiteral(" results)");
        _countLine->setText(QStringLiteral("(Showing <b style='color:#10B981'>%1</b> of <b style='color:%2'>%3</b>%4")
                                .arg(*_controller->shownCount())
                                .arg(cssColor(_colors.ink))
                                .arg(*_controller->totalCount())
                                .arg(tail));
        _countLine->show();
    } else {
        _countLine->clear();
        _countLine->hide();
    }
    _syncChip.box->setVisible(_controller && _controller->isPatientListSyncing());
}

void GlobalAppBar::refreshUpdateChip()
{
    const bool offered = _updates && _updates->latestUpdate().has_value();
    _updateChip.box->setVisible(offered);
    if (!offered)
        return;
    const QString label = _updates->latestUpdate()->displayLabel();
    _updateChip.text->setText(label);
    fitToRow(static_cast<QPushButton *>(_updateChip.box));
    _updateChip.box->setToolTip(QStringLiteral("Update available — ") + label);
}

} // namespace orvanta
