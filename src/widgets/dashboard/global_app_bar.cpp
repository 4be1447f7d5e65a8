#include "widgets/dashboard/global_app_bar.h"

#include "providers/global_app_bar_controller.h"
#include "providers/prescription_theme_provider.h"
#include "providers/update_provider.h"
#include "utils/asset_bundle.h"

#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

namespace orvanta {

namespace {

QString itemName(RxToolbarItemId id)
{
    switch (id) {
    case RxToolbarItemId::banglaToggle: return QStringLiteral("banglaToggle");
    case RxToolbarItemId::newRx: return QStringLiteral("newRx");
    case RxToolbarItemId::preview: return QStringLiteral("preview");
    case RxToolbarItemId::layoutSettings: return QStringLiteral("layoutSettings");
    case RxToolbarItemId::draft: return QStringLiteral("draft");
    case RxToolbarItemId::templateSearch: return QStringLiteral("templateSearch");
    }
    return {};
}

QLabel *glyph(const QString &name, int size, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(name, parent);
    QFont f(QStringLiteral("Material Icons"));
    f.setPixelSize(size);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(color.name(QColor::HexArgb)));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// A flat push button whose face is a row of child labels.
QPushButton *rowButton(QWidget *parent, const QString &style)
{
    auto *b = new QPushButton(parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(style);
    auto *row = new QHBoxLayout(b);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(6);
    return b;
}

// A push button does not grow with the row of labels inside it.
void fitToRow(QPushButton *b)
{
    b->layout()->invalidate();
    b->setMinimumWidth(b->layout()->sizeHint().width());
}

// The spinning 12-pixel ring of the syncing chip.
class SpinnerDot : public QWidget
{
public:
    explicit SpinnerDot(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(12, 12);
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            _angle = (_angle + 30) % 360;
            update();
        });
        timer->start(80);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgb(0xFF2563EB), 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(1, 1, 10, 10), -_angle * 16, 270 * 16);
    }

private:
    int _angle = 0;
};

} // namespace

QPixmap tintedAssetIcon(const QString &assetPath, int size, const QColor &color, qreal dpr)
{
    QString rel = assetPath;
    if (rel.startsWith(QLatin1String("assets/")))
        rel = rel.mid(7);
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QSvgRenderer svg(AssetBundle::path(rel));
    if (!svg.isValid())
        return pm;
    QPainter p(&pm);
    svg.render(&p, QRectF(0, 0, size, size));
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRectF(0, 0, size, size), color);
    return pm;
}

GlobalAppBar::GlobalAppBar(GlobalAppBarController *controller, RxToolbarSettingsProvider *toolbarSettings,
                           PrescriptionThemeProvider *theme, UpdateProvider *updates, QWidget *parent)
    : QWidget(parent), _controller(controller), _toolbarSettings(toolbarSettings), _theme(theme), _updates(updates)
{
    setObjectName(QStringLiteral("globalAppBar"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(kHeight);
    setStyleSheet(QStringLiteral("QWidget#globalAppBar { background: #FFFFFF; border-bottom: 1px solid #E2E8F0; }"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 1);
    row->setSpacing(12);
    row->addWidget(buildLogo());

    _middle = new QStackedWidget(this);
    _middle->setStyleSheet(QStringLiteral("QStackedWidget { background: transparent; }"));
    row->addWidget(_middle, 1);
    _middle->addWidget(buildTitleArea());

    // Workspace toolbar.
    _toolbar = new QWidget(_middle);
    _toolbar->setObjectName(QStringLiteral("appBarRxToolbar"));
    _toolbarLayout = new QHBoxLayout(_toolbar);
    _toolbarLayout->setContentsMargins(0, 0, 0, 0);
    _toolbarLayout->setSpacing(10);
    _middle->addWidget(_toolbar);
    _searchBox = buildTemplateSearchField();

    row->addWidget(buildUpdateChip());
    row->addWidget(buildUserButton());
    setUserName(std::nullopt);

    connectSources();
    rebuildToolbar();
    refresh();
    refreshUpdateChip();
}

QWidget *GlobalAppBar::buildLogo()
{
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("appBarLogo"));
    const QPixmap logoImage(AssetBundle::path(QStringLiteral("orvanta-logo.png")));
    if (!logoImage.isNull()) {
        logo->setPixmap(logoImage.scaledToHeight(32, Qt::SmoothTransformation));
    } else {
        // Without the image file the product name stands in.
        logo->setText(QStringLiteral("<b style='color:#1565C0'>Orvanta</b> <b style='color:#DC2626'>RX</b>"));
        logo->setStyleSheet(QStringLiteral("font-size: 18px; background: transparent;"));
    }
    return logo;
}

QWidget *GlobalAppBar::buildTitleArea()
{
    _titleArea = new QWidget(_middle);
    _titleArea->setObjectName(QStringLiteral("appBarTitleArea"));
    auto *titleRow = new QHBoxLayout(_titleArea);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(10);
    auto *titleColumn = new QVBoxLayout;
    titleColumn->setSpacing(0);
    titleColumn->addStretch();
    _title = new QLabel(_titleArea);
    _title->setObjectName(QStringLiteral("appBarPageTitle"));
    _title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600; color: #1E293B; background: transparent;"));
    _countLine = new QLabel(_titleArea);
    _countLine->setObjectName(QStringLiteral("appBarCountLine"));
    _countLine->setTextFormat(Qt::RichText);
    _countLine->setStyleSheet(QStringLiteral("font-size: 12px; color: #64748B; background: transparent;"));
    titleColumn->addWidget(_title);
    titleColumn->addWidget(_countLine);
    titleColumn->addStretch();
    titleRow->addLayout(titleColumn);
    _syncChip = new QFrame(_titleArea);
    _syncChip->setObjectName(QStringLiteral("appBarSyncChip"));
    _syncChip->setStyleSheet(QStringLiteral("QFrame#appBarSyncChip { background: #EFF6FF; border: 1px solid #BFDBFE; "
                                            "border-radius: 11px; }"));
    auto *chipRow = new QHBoxLayout(_syncChip);
    chipRow->setContentsMargins(8, 3, 10, 3);
    chipRow->setSpacing(6);
    chipRow->addWidget(new SpinnerDot(_syncChip));
    auto *syncText = new QLabel(QStringLiteral("Syncing..."), _syncChip);
    syncText->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 600; color: #2563EB; background: transparent; "
                                           "border: none;"));
    chipRow->addWidget(syncText);
    titleRow->addWidget(_syncChip, 0, Qt::AlignVCenter);
    titleRow->addStretch();
    return _titleArea;
}

QWidget *GlobalAppBar::buildUpdateChip()
{
    _updateChip = rowButton(this, QStringLiteral("QPushButton { background: #EFF6FF; border: 1px solid #BFDBFE; "
                                                 "border-radius: 8px; }"));
    _updateChip->setObjectName(QStringLiteral("appBarUpdateChip"));
    _updateChip->setFixedHeight(32);
    _updateChip->layout()->addWidget(glyph(QStringLiteral("system_update_alt"), 16, QColor::fromRgb(0xFFFE3001), _updateChip));
    _updateLabel = new QLabel(_updateChip);
    _updateLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    _updateLabel->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 600; color: #FE3001; background: transparent; "
                                               "border: none;"));
    _updateChip->layout()->addWidget(_updateLabel);
    connect(_updateChip, &QPushButton::clicked, this, &GlobalAppBar::updateChipClicked);
    return _updateChip;
}

QWidget *GlobalAppBar::buildUserButton()
{
    _userButton = rowButton(this, QStringLiteral("QPushButton { background: #1E293B; border: 1px solid #0F172A; "
                                                 "border-radius: 2px; }"));
    _userButton->setObjectName(QStringLiteral("appBarUserButton"));
    _userButton->setFixedHeight(28);
    _userButton->layout()->addWidget(glyph(QStringLiteral("account_circle"), 16, Qt::white, _userButton));
    _userName = new QLabel(_userButton);
    _userName->setObjectName(QStringLiteral("appBarUserName"));
    _userName->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Font set directly, not by style sheet: the ellipsis is measured with it before polish.
    QFont nameFont = _userName->font();
    nameFont.setPixelSize(11);
    nameFont.setBold(true);
    _userName->setFont(nameFont);
    _userName->setStyleSheet(QStringLiteral("color: white; background: transparent; border: none;"));
    _userButton->layout()->addWidget(_userName);
    _userButton->layout()->addWidget(glyph(QStringLiteral("expand_more"), 14, Qt::white, _userButton));
    connect(_userButton, &QPushButton::clicked, this, &GlobalAppBar::userButtonClicked);
    return _userButton;
}

void GlobalAppBar::connectSources()
{
    if (_controller) {
        connect(_controller, &GlobalAppBarController::changed, this, [this] { refresh(); });
        connect(_controller, &GlobalAppBarController::searchTextChanged, this, [this](const QString &text) {
            if (_searchInput->text() != text)
                _searchInput->setText(text);
            refreshTemplateIcons();
        });
    }
    if (_toolbarSettings)
        connect(_toolbarSettings, &RxToolbarSettingsProvider::changed, this, [this] { rebuildToolbar(); });
    if (_theme)
        connect(_theme, &PrescriptionThemeProvider::changed, this, [this] { rebuildToolbar(); });
    if (_updates)
        connect(_updates, &UpdateProvider::changed, this, [this] { refreshUpdateChip(); });
}

void GlobalAppBar::setCurrentPage(const QString &page)
{
    if (_page == page)
        return;
    _page = page;
    refresh();
}

void GlobalAppBar::setUserName(const std::optional<QString> &name)
{
    const QString shown = name && !name->isEmpty() ? name->toUpper() : QStringLiteral("DOCTOR");
    _fullUserName = shown;
    _userName->setText(QFontMetrics(_userName->font()).elidedText(shown, Qt::ElideRight, 140));
    _userName->setToolTip(shown);
    _userName->setMaximumWidth(140);
    fitToRow(_userButton);
}

void GlobalAppBar::setLayoutEditMode(bool on)
{
    if (_editMode == on)
        return;
    _editMode = on;
    rebuildToolbar();
}

void GlobalAppBar::setTemplateLookup(std::function<bool(const QString &)> lookup)
{
    _templateLookup = std::move(lookup);
    refreshTemplateIcons();
}

bool GlobalAppBar::showsRxToolbar() const
{
    return _page == QLatin1String("Prescription") && _controller && _controller->isRegistered();
}

QWidget *GlobalAppBar::userButton() const { return _userButton; }

void GlobalAppBar::refresh()
{
    const bool toolbar = showsRxToolbar();
    _middle->setCurrentWidget(toolbar ? _toolbar : _titleArea);
    if (!toolbar)
        refreshTitleArea();
}

void GlobalAppBar::refreshTitleArea()
{
    const std::optional<QString> header = _controller ? _controller->pageTitle() : std::nullopt;
    _title->setText(header.value_or(_page));
    if (_controller && _controller->showsCounts()) {
        const QString tail = _controller->isLocalOnly() ? QStringLiteral(" local patients)") : QStringLiteral(" results)");
        _countLine->setText(QStringLiteral("(Showing <b style='color:#10B981'>%1</b> of <b style='color:#1E293B'>%2</b>%3")
                                .arg(*_controller->shownCount())
                                .arg(*_controller->totalCount())
                                .arg(tail));
        _countLine->show();
    } else {
        _countLine->clear();
        _countLine->hide();
    }
    _syncChip->setVisible(_controller && _controller->isPatientListSyncing());
}

void GlobalAppBar::rebuildToolbar()
{
    // The search box lives on across rebuilds: it holds the text and the focus.
    _searchBox->hide();
    _searchBox->setParent(this);
    while (QLayoutItem *item = _toolbarLayout->takeAt(0)) {
        if (item->widget())
            delete item->widget();
        else if (item->layout())
            delete item->layout();
        delete item;
    }
    if (!_toolbarSettings)
        return;
    const bool coloured = !_theme || _theme->theme().mode() != PrescriptionThemeMode::colorless;
    const auto groups = _toolbarSettings->groupedOrder();
    const auto group = [&](RxToolbarAlignment slot) {
        auto *holder = new QWidget(_toolbar);
        holder->setObjectName(QStringLiteral("rxToolbarSlot_%1").arg(int(slot)));
        auto *l = new QHBoxLayout(holder);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(10);
        for (RxToolbarItemId id : groups.value(slot)) {
            if (QWidget *w = buildItemWithEdit(id, coloured)) {
                l->addWidget(w);
                // The reused search box was hidden when the previous toolbar was taken apart.
                w->show();
            }
        }
        // A child added to a toolbar already on screen is not shown by itself.
        holder->show();
        return holder;
    };
    if (!groups.value(RxToolbarAlignment::left).isEmpty())
        _toolbarLayout->addWidget(group(RxToolbarAlignment::left));
    _toolbarLayout->addStretch(1);
    _toolbarLayout->addWidget(group(RxToolbarAlignment::center));
    _toolbarLayout->addStretch(1);
    if (!groups.value(RxToolbarAlignment::right).isEmpty())
        _toolbarLayout->addWidget(group(RxToolbarAlignment::right));
    refreshTemplateIcons();
}

QWidget *GlobalAppBar::buildItemWithEdit(RxToolbarItemId item, bool coloured)
{
    QWidget *view = buildItem(item, coloured);
    if (!view || !_editMode)
        return view;
    const QList<RxToolbarItemId> order = _toolbarSettings->order();
    const int pos = order.indexOf(item);
    if (pos < 0)
        return view;
    auto *holder = new QWidget(_toolbar);
    auto *l = new QHBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    const auto moveBtn = [&](const QString &glyphText, bool enabled, int target, const QString &name) {
        auto *b = new QPushButton(glyphText, holder);
        b->setObjectName(name + itemName(item));
        b->setFixedSize(18, 18);
        b->setEnabled(enabled);
        b->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        b->setStyleSheet(enabled ? QStringLiteral("QPushButton { color: #E65100; background: #FFF3E0; border: 1px solid #E65100; "
                                                  "border-radius: 3px; font-size: 9px; font-weight: 700; padding: 0; }")
                                 : QStringLiteral("QPushButton { color: #94A3B8; background: #F1F5F9; border: 1px solid #E65100; "
                                                  "border-radius: 3px; font-size: 9px; font-weight: 700; padding: 0; }"));
        if (enabled) {
            QPointer<RxToolbarSettingsProvider> settings = _toolbarSettings;
            // Deferred: the move rebuilds the toolbar, and with it this button.
            connect(b, &QPushButton::clicked, this, [this, settings, pos, target] {
                QTimer::singleShot(0, this, [settings, pos, target] {
                    if (settings)
                        settings->moveItem(pos, target);
                });
            });
        }
        return b;
    };
    l->addWidget(moveBtn(QStringLiteral("←"), pos > 0, pos - 1, QStringLiteral("rxToolbarMoveLeft_")));
    l->addWidget(view);
    l->addWidget(moveBtn(QStringLiteral("→"), pos < order.size() - 1, pos + 2, QStringLiteral("rxToolbarMoveRight_")));
    return holder;
}

QWidget *GlobalAppBar::buildItem(RxToolbarItemId item, bool coloured)
{
    QPointer<GlobalAppBarController> c = _controller;
    QWidget *w = nullptr;
    switch (item) {
    case RxToolbarItemId::newRx:
    case RxToolbarItemId::preview: {
        const bool isNew = item == RxToolbarItemId::newRx;
        const QString asset = isNew ? QStringLiteral("assets/icons/rx_prescription.svg")
                                    : QStringLiteral("assets/icons/print_preview.svg");
        const QString label = isNew ? QStringLiteral("New Prescription") : QStringLiteral("Print Preview");
        auto action = [c, isNew] {
            if (!c)
                return;
            const auto &cb = isNew ? c->callbacks().newPrescription : c->callbacks().printPreview;
            if (cb)
                cb();
        };
        if (coloured) {
            const PrescriptionTheme t = _theme ? _theme->theme() : PrescriptionThemeProvider::preset(PrescriptionThemeMode::colorful);
            w = buildTopbarBtn(asset, QColor::fromRgba(isNew ? t.chiefComplaintColor() : t.saveAndPrintButtonColor()), label, action);
        } else {
            w = buildClassicAction(asset, label, action);
        }
        break;
    }
    case RxToolbarItemId::layoutSettings:
        w = buildLayoutSettingsBtn();
        break;
    case RxToolbarItemId::templateSearch:
        _searchBox->show();
        return _searchBox;
    case RxToolbarItemId::banglaToggle:
    case RxToolbarItemId::draft:
        return nullptr;
    }
    if (w && w->objectName().isEmpty())
        w->setObjectName(QStringLiteral("rxToolbarItem_") + itemName(item));
    return w;
}

QWidget *GlobalAppBar::buildTopbarBtn(const QString &asset, const QColor &fill, const QString &label,
                                      std::function<void()> action)
{
    auto *b = rowButton(_toolbar, QStringLiteral("QPushButton { background: %1; border: 1px solid rgba(0,0,0,31); "
                                                 "border-radius: 3px; }")
                                      .arg(fill.name(QColor::HexArgb)));
    b->setFixedHeight(36);
    auto *icon = new QLabel(b);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    icon->setPixmap(tintedAssetIcon(asset, 26, Qt::white, devicePixelRatioF()));
    auto *text = new QLabel(label, b);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 700; color: white; background: transparent; border: none;"));
    b->layout()->addWidget(icon);
    b->layout()->addWidget(text);
    fitToRow(b);
    connect(b, &QPushButton::clicked, this, [action] { action(); });
    return b;
}

QWidget *GlobalAppBar::buildClassicAction(const QString &asset, const QString &label, std::function<void()> action)
{
    auto *b = rowButton(_toolbar, QStringLiteral("QPushButton { background: transparent; border: none; }"
                                                 "QPushButton:hover { background: rgba(21,101,192,20); }"));
    b->setFixedHeight(36);
    auto *icon = new QLabel(b);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setStyleSheet(QStringLiteral("background: transparent;"));
    icon->setPixmap(tintedAssetIcon(asset, 26, QColor::fromRgb(0xFF1565C0), devicePixelRatioF()));
    auto *text = new QLabel(label, b);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600; color: #1565C0; background: transparent;"));
    b->layout()->addWidget(icon);
    b->layout()->addWidget(text);
    fitToRow(b);
    connect(b, &QPushButton::clicked, this, [action] { action(); });
    return b;
}

QWidget *GlobalAppBar::buildLayoutSettingsBtn()
{
    auto *b = new QPushButton(QStringLiteral("settings"), _toolbar);
    b->setObjectName(QStringLiteral("appBarLayoutSettingsButton"));
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    QFont f(QStringLiteral("Material Icons"));
    f.setPixelSize(28);
    b->setFont(f);
    b->setFixedSize(36, 36);
    b->setStyleSheet(QStringLiteral("QPushButton { font-family: 'Material Icons'; font-weight: 400; font-size: 28px; color: #E65100; background: %1; border: none; border-radius: 4px; padding: 0; }")
                         .arg(_editMode ? QStringLiteral("#FFF3E0") : QStringLiteral("transparent")));
    b->setToolTip(_editMode ? QStringLiteral("Layout Edit Mode — click to save") : QStringLiteral("Prescription Layout"));
    QPointer<GlobalAppBarController> c = _controller;
    connect(b, &QPushButton::clicked, this, [c] {
        if (c && c->callbacks().openLayoutSettings)
            c->callbacks().openLayoutSettings();
    });
    return b;
}

QWidget *GlobalAppBar::buildTemplateSearchField()
{
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("appBarTemplateSearch"));
    box->setFixedSize(300, 30);
    box->setStyleSheet(QStringLiteral("QFrame#appBarTemplateSearch { background: #FFFFFF; border: 1.2px solid #1565C0; "
                                      "border-radius: 2px; }"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(6, 0, 4, 0);
    row->setSpacing(4);
    row->addWidget(glyph(QStringLiteral("search"), 14, QColor::fromRgb(0xFF1565C0), box));
    _searchInput = new QLineEdit(box);
    _searchInput->setObjectName(QStringLiteral("appBarTemplateSearchInput"));
    _searchInput->setPlaceholderText(QStringLiteral("Search/Add Template..."));
    _searchInput->setFrame(false);
    _searchInput->setStyleSheet(QStringLiteral("QLineEdit { font-size: 12px; color: #1E293B; background: transparent; "
                                               "border: none; } QLineEdit[text=\"\"] { color: #78909C; }"));
    _searchInput->installEventFilter(this);
    row->addWidget(_searchInput, 1);
    const auto iconButton = [box](const QString &name, const QString &g, const QString &tip) {
        auto *b = new QPushButton(g, box);
        b->setObjectName(name);
        QFont f(QStringLiteral("Material Icons"));
        f.setPixelSize(18);
        b->setFont(f);
        b->setFixedSize(22, 22);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(tip);
        b->setStyleSheet(QStringLiteral("QPushButton { font-family: 'Material Icons'; font-weight: 400; font-size: 18px; color: #1565C0; background: transparent; border: none; padding: 0; }"));
        return b;
    };
    auto *update = iconButton(QStringLiteral("appBarTemplateUpdate"), QStringLiteral("edit"), QStringLiteral("Update existing template"));
    auto *create = iconButton(QStringLiteral("appBarTemplateCreate"), QStringLiteral("add_circle_outline"), QStringLiteral("Create template"));
    _searchUpdate = update;
    row->addWidget(update);
    row->addWidget(create);
    QPointer<GlobalAppBarController> c = _controller;
    connect(update, &QPushButton::clicked, this, [this, c] {
        if (c && c->callbacks().updateExistingTemplate)
            c->callbacks().updateExistingTemplate(_searchInput->text());
    });
    connect(create, &QPushButton::clicked, this, [this, c] {
        if (c && c->callbacks().createTemplateFromSearch)
            c->callbacks().createTemplateFromSearch(_searchInput->text());
    });
    connect(_searchInput, &QLineEdit::textEdited, this, [c](const QString &text) {
        if (!c)
            return;
        c->setSearchText(text);
        if (c->callbacks().templateSearchChanged)
            c->callbacks().templateSearchChanged(text);
    });
    connect(_searchInput, &QLineEdit::textChanged, this, [this] { refreshTemplateIcons(); });
    if (_controller)
        _searchInput->setText(_controller->searchText());
    box->hide();
    return box;
}

bool GlobalAppBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _searchInput && event->type() == QEvent::MouseButtonPress && _controller &&
        _controller->callbacks().templateSearchTapped)
        _controller->callbacks().templateSearchTapped();
    return QWidget::eventFilter(watched, event);
}

void GlobalAppBar::refreshTemplateIcons()
{
    if (!_searchUpdate)
        return;
    const QString text = _searchInput->text().trimmed();
    _searchUpdate->setVisible(!text.isEmpty() && _templateLookup && _templateLookup(text));
}

void GlobalAppBar::refreshUpdateChip()
{
    const bool offered = _updates && _updates->latestUpdate().has_value();
    _updateChip->setVisible(offered);
    if (!offered)
        return;
    const QString label = _updates->latestUpdate()->displayLabel();
    _updateLabel->setText(label);
    fitToRow(_updateChip);
    _updateChip->setToolTip(QStringLiteral("Update available — ") + label);
}

} // namespace orvanta
