#include "widgets/dashboard/global_app_bar_toolbar.h"

#include "providers/global_app_bar_controller.h"
#include "providers/prescription_theme_provider.h"
#include "utils/asset_bundle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>

namespace orvanta {

namespace {

QString itemName(RxToolbarItemId id)
{
    switch (id) {
    case RxToolbarItemId::banglaToggle:
        return QStringLiteral("banglaToggle");
    case RxToolbarItemId::newRx:
        return QStringLiteral("newRx");
    case RxToolbarItemId::preview:
        return QStringLiteral("preview");
    case RxToolbarItemId::layoutSettings:
        return QStringLiteral("layoutSettings");
    case RxToolbarItemId::draft:
        return QStringLiteral("draft");
    case RxToolbarItemId::templateSearch:
        return QStringLiteral("templateSearch");
    }
    return {};
}

const QColor kOrange = QColor::fromRgb(0xFFE65100);

// The pale orange behind the edit controls; see-through on a dark bar.
QColor paleOrange(const ChromeColors &c) { return c.isDark() ? withAlpha(kOrange, 0.18) : QColor::fromRgb(0xFFFFF3E0); }

QString glyphButtonStyle(int size, const QColor &color, const QString &background)
{
    return QStringLiteral("QPushButton { font-family: 'Material Icons'; font-weight: 400; font-size: %1px; color: %2; "
                          "background: %3; border: none; border-radius: 4px; padding: 0; }")
        .arg(size)
        .arg(cssColor(color), background);
}

// A flat push button whose face is a row of child labels.
QPushButton *rowButton(QWidget *parent, const QString &style, int margin, int spacing)
{
    auto *b = new QPushButton(parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(style);
    auto *row = new QHBoxLayout(b);
    row->setContentsMargins(margin, 0, margin, 0);
    row->setSpacing(spacing);
    return b;
}

// A push button does not grow with the row of labels inside it.
void fitToRow(QPushButton *b)
{
    b->layout()->invalidate();
    b->setMinimumWidth(b->layout()->sizeHint().width());
}

QLabel *faceLabel(QWidget *parent, const QString &style)
{
    auto *l = new QLabel(parent);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setStyleSheet(style);
    return l;
}

} // namespace

QPixmap tintedSvgIcon(const QString &file, int size, const QColor &color, qreal dpr)
{
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QSvgRenderer svg(file);
    if (!svg.isValid())
        return pm;
    QPainter p(&pm);
    svg.render(&p, QRectF(0, 0, size, size));
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRectF(0, 0, size, size), color);
    return pm;
}

GlobalAppBarToolbar::GlobalAppBarToolbar(GlobalAppBarController *controller, RxToolbarSettingsProvider *settings,
                                         PrescriptionThemeProvider *theme, QString assets, QWidget *parent)
    : QWidget(parent), _controller(controller), _settings(settings), _theme(theme), _assets(std::move(assets))
{
    setObjectName(QStringLiteral("appBarRxToolbar"));
    _layout = new QHBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _searchBox = buildTemplateSearchField();
    if (_controller) {
        connect(_controller, &GlobalAppBarController::searchTextChanged, this, [this](const QString &text) {
            if (_searchInput->text() != text)
                _searchInput->setText(text);
            refreshTemplateIcons();
        });
    }
    if (_settings)
        connect(_settings, &RxToolbarSettingsProvider::changed, this, [this] { rebuild(); });
    if (_theme)
        connect(_theme, &PrescriptionThemeProvider::changed, this, [this] { rebuild(); });
    styleSearchField();
    rebuild();
}

void GlobalAppBarToolbar::setLayoutEditMode(bool on)
{
    if (_editMode == on)
        return;
    _editMode = on;
    rebuild();
}

void GlobalAppBarToolbar::setTemplateLookup(std::function<bool(const QString &)> lookup)
{
    _templateLookup = std::move(lookup);
    refreshTemplateIcons();
}

void GlobalAppBarToolbar::setLook(const ChromeColors &colors, double scale)
{
    if (colors.brightness == _colors.brightness && qFuzzyCompare(scale, _scale))
        return;
    _colors = colors;
    _scale = scale;
    styleSearchField();
    rebuild();
}

void GlobalAppBarToolbar::rebuild()
{
    // The search box lives on across rebuilds: it holds the text and the focus.
    _searchBox->hide();
    _searchBox->setParent(this);
    while (QLayoutItem *item = _layout->takeAt(0)) {
        if (item->widget())
            delete item->widget();
        else if (item->layout())
            delete item->layout();
        delete item;
    }
    _layout->setSpacing(px(10));
    if (!_settings)
        return;
    const bool coloured = !_theme || _theme->theme().mode() != PrescriptionThemeMode::colorless;
    const auto groups = _settings->groupedOrder();
    const auto group = [&](RxToolbarAlignment slot) {
        auto *holder = new QWidget(this);
        holder->setObjectName(QStringLiteral("rxToolbarSlot_%1").arg(int(slot)));
        auto *l = new QHBoxLayout(holder);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(px(10));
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
        _layout->addWidget(group(RxToolbarAlignment::left));
    _layout->addStretch(1);
    _layout->addWidget(group(RxToolbarAlignment::center));
    _layout->addStretch(1);
    if (!groups.value(RxToolbarAlignment::right).isEmpty())
        _layout->addWidget(group(RxToolbarAlignment::right));
    refreshTemplateIcons();
}

QWidget *GlobalAppBarToolbar::buildItemWithEdit(RxToolbarItemId item, bool coloured)
{
    QWidget *view = buildItem(item, coloured);
    if (!view || !_editMode)
        return view;
    const QList<RxToolbarItemId> order = _settings->order();
    const int pos = order.indexOf(item);
    if (pos < 0)
        return view;
    auto *holder = new QWidget(this);
    auto *l = new QHBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(px(4));
    const auto moveBtn = [&](const QString &glyphText, bool enabled, int target, const QString &name) {
        auto *b = new QPushButton(glyphText, holder);
        b->setObjectName(name + itemName(item));
        b->setFixedSize(px(18), px(18));
        b->setEnabled(enabled);
        b->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        const QColor fg = enabled ? kOrange : QColor::fromRgb(0xFF94A3B8);
        const QColor bg = enabled ? paleOrange(_colors) : _colors.hover;
        b->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; "
                                        "border-radius: 3px; font-size: %4px; font-weight: 700; padding: 0; }")
                             .arg(cssColor(fg), cssColor(bg), cssColor(kOrange))
                             .arg(px(9)));
        if (enabled) {
            QPointer<RxToolbarSettingsProvider> settings = _settings;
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

QWidget *GlobalAppBarToolbar::buildItem(RxToolbarItemId item, bool coloured)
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
            const PrescriptionTheme t
                = _theme ? _theme->theme() : PrescriptionThemeProvider::preset(PrescriptionThemeMode::colorful);
            w = buildTopbarBtn(asset, QColor::fromRgba(isNew ? t.chiefComplaintColor() : t.saveAndPrintButtonColor()),
                               label, action);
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

QWidget *GlobalAppBarToolbar::buildTopbarBtn(const QString &asset, const QColor &fill, const QString &label,
                                             std::function<void()> action)
{
    auto *b = rowButton(this,
                        QStringLiteral("QPushButton { background: %1; border: 1px solid rgba(0,0,0,31); "
                                       "border-radius: 3px; }")
                            .arg(fill.name(QColor::HexArgb)),
                        px(8), px(6));
    b->setFixedHeight(px(36));
    auto *icon = faceLabel(b, QStringLiteral("background: transparent; border: none;"));
    icon->setPixmap(tintedSvgIcon(AssetBundle::fileIn(_assets, asset), px(26), Qt::white, devicePixelRatioF()));
    auto *text = faceLabel(b,
                           QStringLiteral("font-size: %1px; font-weight: 700; color: white; background: "
                                          "transparent; border: none;")
                               .arg(px(15)));
    text->setText(label);
    b->layout()->addWidget(icon);
    b->layout()->addWidget(text);
    fitToRow(b);
    connect(b, &QPushButton::clicked, this, [action] { action(); });
    return b;
}

QWidget *GlobalAppBarToolbar::buildClassicAction(const QString &asset, const QString &label,
                                                 std::function<void()> action)
{
    auto *b = rowButton(this,
                        QStringLiteral("QPushButton { background: transparent; border: none; }"
                                       "QPushButton:hover { background: %1; }")
                            .arg(cssColor(withAlpha(_colors.link, 0.08))),
                        px(8), px(6));
    b->setFixedHeight(px(36));
    auto *icon = faceLabel(b, QStringLiteral("background: transparent;"));
    icon->setPixmap(tintedSvgIcon(AssetBundle::fileIn(_assets, asset), px(26), _colors.link, devicePixelRatioF()));
    auto *text = faceLabel(b,
                           QStringLiteral("font-size: %1px; font-weight: 600; color: %2; background: transparent;")
                               .arg(px(15))
                               .arg(cssColor(_colors.link)));
    text->setText(label);
    b->layout()->addWidget(icon);
    b->layout()->addWidget(text);
    fitToRow(b);
    connect(b, &QPushButton::clicked, this, [action] { action(); });
    return b;
}

QWidget *GlobalAppBarToolbar::buildLayoutSettingsBtn()
{
    auto *b = new QPushButton(QStringLiteral("settings"), this);
    b->setObjectName(QStringLiteral("appBarLayoutSettingsButton"));
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    QFont f(QStringLiteral("Material Icons"));
    f.setPixelSize(px(28));
    b->setFont(f);
    b->setFixedSize(px(36), px(36));
    b->setStyleSheet(
        glyphButtonStyle(px(28), kOrange, _editMode ? cssColor(paleOrange(_colors)) : QStringLiteral("transparent")));
    b->setToolTip(_editMode ? QStringLiteral("Layout Edit Mode — click to save")
                            : QStringLiteral("Prescription Layout"));
    QPointer<GlobalAppBarController> c = _controller;
    connect(b, &QPushButton::clicked, this, [c] {
        if (c && c->callbacks().openLayoutSettings)
            c->callbacks().openLayoutSettings();
    });
    return b;
}

QWidget *GlobalAppBarToolbar::buildTemplateSearchField()
{
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("appBarTemplateSearch"));
    auto *row = new QHBoxLayout(box);
    _searchIcon = new QLabel(QStringLiteral("search"), box);
    _searchIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(_searchIcon);
    _searchInput = new QLineEdit(box);
    _searchInput->setObjectName(QStringLiteral("appBarTemplateSearchInput"));
    _searchInput->setPlaceholderText(QStringLiteral("Search/Add Template..."));
    _searchInput->setFrame(false);
    _searchInput->installEventFilter(this);
    row->addWidget(_searchInput, 1);
    const auto iconButton = [box](const QString &name, const QString &g, const QString &tip) {
        auto *b = new QPushButton(g, box);
        b->setObjectName(name);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(tip);
        return b;
    };
    _searchUpdate = iconButton(QStringLiteral("appBarTemplateUpdate"), QStringLiteral("edit"),
                               QStringLiteral("Update existing template"));
    _searchCreate = iconButton(QStringLiteral("appBarTemplateCreate"), QStringLiteral("add_circle_outline"),
                               QStringLiteral("Create template"));
    row->addWidget(_searchUpdate);
    row->addWidget(_searchCreate);
    QPointer<GlobalAppBarController> c = _controller;
    connect(_searchUpdate, &QPushButton::clicked, this, [this, c] {
        if (c && c->callbacks().updateExistingTemplate)
            c->callbacks().updateExistingTemplate(_searchInput->text());
    });
    connect(_searchCreate, &QPushButton::clicked, this, [this, c] {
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

void GlobalAppBarToolbar::styleSearchField()
{
    _searchBox->setFixedSize(px(300), px(30));
    _searchBox->setStyleSheet(QStringLiteral("QFrame#appBarTemplateSearch { background: %1; border: 1.2px solid %2; "
                                             "border-radius: 2px; }")
                                  .arg(cssColor(_colors.surface), cssColor(_colors.link)));
    _searchBox->layout()->setContentsMargins(px(6), 0, px(4), 0);
    _searchBox->layout()->setSpacing(px(4));
    QFont glyphs(QStringLiteral("Material Icons"));
    glyphs.setPixelSize(px(14));
    _searchIcon->setFont(glyphs);
    _searchIcon->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; border: none;").arg(cssColor(_colors.link)));
    const QColor hint = _colors.isDark() ? _colors.inkSoft : QColor::fromRgb(0xFF78909C);
    _searchInput->setStyleSheet(QStringLiteral("QLineEdit { font-size: %1px; color: %2; background: transparent; "
                                               "border: none; padding: 0; }")
                                    .arg(px(12))
                                    .arg(cssColor(_colors.ink)));
    QPalette pal = _searchInput->palette();
    pal.setColor(QPalette::PlaceholderText, hint);
    _searchInput->setPalette(pal);
    glyphs.setPixelSize(px(18));
    for (QPushButton *b : {_searchUpdate, _searchCreate}) {
        b->setFont(glyphs);
        b->setFixedSize(px(22), px(22));
        b->setStyleSheet(glyphButtonStyle(px(18), _colors.link, QStringLiteral("transparent")));
    }
}

bool GlobalAppBarToolbar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _searchInput && event->type() == QEvent::MouseButtonPress && _controller
        && _controller->callbacks().templateSearchTapped)
        _controller->callbacks().templateSearchTapped();
    return QWidget::eventFilter(watched, event);
}

void GlobalAppBarToolbar::refreshTemplateIcons()
{
    const QString text = _searchInput->text().trimmed();
    _searchUpdate->setVisible(!text.isEmpty() && _templateLookup && _templateLookup(text));
}

} // namespace orvanta
