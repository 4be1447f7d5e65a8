#include "widgets/dashboard/user_app_bar_menu.h"

#include "providers/global_app_bar_controller.h"
#include "providers/zoom_provider.h"
#include "services/config/preferences.h"
#include "services/sync/online_mode_service.h"
#include "widgets/common/chrome_colors.h"

#include <QCoro/QCoroSignal>
#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <memory>
#include <utility>

namespace orvanta {

namespace {

constexpr const char *kResultProperty = "_userMenuResult";

// The colours and the scale every row of one opening is drawn with.
struct MenuLook
{
    ChromeColors c;
    double scale = 1.0;

    int px(double v) const { return scaledPx(v, scale); }
    QString textStyle(double size, const QColor &color, int weight = 400) const
    {
        return QStringLiteral("font-size: %1px; font-weight: %2; color: %3;")
            .arg(px(size))
            .arg(weight)
            .arg(cssColor(color));
    }
    QString rowText() const { return textStyle(13, c.ink); }
    QString valueText() const { return textStyle(12, c.inkSoft); }
};

QLabel *glyph(const QString &name, const MenuLook &look, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(name, parent);
    QFont f(QStringLiteral("Material Icons"));
    f.setPixelSize(look.px(18));
    l->setFont(f);
    l->setFixedWidth(look.px(18));
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(color)));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QLabel *text(const QString &t, const QString &style, QWidget *parent)
{
    auto *l = new QLabel(t, parent);
    l->setStyleSheet(style + QStringLiteral(" background: transparent;"));
    return l;
}

// A small switch, about 60 % of the standard size.
class MiniSwitch : public QAbstractButton
{
public:
    MiniSwitch(const MenuLook &look, QWidget *parent) : QAbstractButton(parent), _c(look.c)
    {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(look.px(30), look.px(18));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double m = height() / 9.0;
        const QRectF track = QRectF(rect()).adjusted(m / 2, m, -m / 2, -m);
        p.setPen(Qt::NoPen);
        p.setBrush(isChecked() ? _c.switchOn : _c.switchOff);
        p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
        const double d = height() - 2 * m;
        const double x = isChecked() ? width() - d - m : m;
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor::fromRgb(0xFFCBD5E1), 0.5));
        p.drawEllipse(QRectF(x, m, d, d));
    }

private:
    ChromeColors _c;
};

// A row of the menu that stays open while its controls are used.
QWidgetAction *rowAction(QMenu *menu, QWidget *row)
{
    auto *a = new QWidgetAction(menu);
    a->setDefaultWidget(row);
    menu->addAction(a);
    return a;
}

// Every row puts its icon and its label at the same place: 14 from the left, 10 between.
void setRowMargins(QBoxLayout *l, const MenuLook &look, int vertical)
{
    l->setContentsMargins(look.px(14), look.px(vertical), look.px(12), look.px(vertical));
    l->setSpacing(look.px(10));
}

QWidget *rowWidget(QMenu *menu, const QString &name, const MenuLook &look, QHBoxLayout **layout)
{
    auto *w = new QWidget(menu);
    w->setObjectName(name);
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; }").arg(name, cssColor(look.c.surface)));
    auto *l = new QHBoxLayout(w);
    setRowMargins(l, look, 6);
    *layout = l;
    return w;
}

// A switch row: the switch shows the new position only after the setter has run.
void toggleItem(QMenu *menu, const MenuLook &look, const QString &name, const QString &icon, bool initial,
                const QString &label, std::function<void(bool)> setter)
{
    QHBoxLayout *l = nullptr;
    QWidget *row = rowWidget(menu, name + QStringLiteral("Row"), look, &l);
    l->addWidget(glyph(icon, look, look.c.icon, row));
    l->addWidget(text(label, look.rowText(), row), 1);
    auto *sw = new MiniSwitch(look, row);
    sw->setObjectName(name);
    sw->setChecked(initial);
    QObject::connect(sw, &QAbstractButton::clicked, sw, [sw, setter](bool checked) {
        // The click already flipped it: hold the old position until the value is stored.
        sw->setChecked(!checked);
        setter(checked);
        sw->setChecked(checked);
    });
    l->addWidget(sw);
    rowAction(menu, row);
}

// An entry that closes the menu with a result. A row of its own rather than a plain menu item:
// a menu item puts its icon against the menu's edge, out of line with the rows above.
void actionRow(QMenu *menu, const MenuLook &look, const QString &name, const QString &icon, const QString &label,
               const QString &result, bool danger = false)
{
    auto *row = new QPushButton(menu);
    row->setObjectName(name);
    row->setCursor(Qt::PointingHandCursor);
    // Return on the focused row chooses it, as on a menu item.
    row->setAutoDefault(true);
    row->setFixedHeight(look.px(36));
    row->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; border: none; text-align: left; padding: 0; }"
                                      "QPushButton#%1:hover, QPushButton#%1:focus { background: %3; }")
                           .arg(name, cssColor(look.c.surface), cssColor(danger ? look.c.dangerFill : look.c.hover)));
    auto *l = new QHBoxLayout(row);
    setRowMargins(l, look, 0);
    const QColor color = danger ? look.c.danger : look.c.icon;
    l->addWidget(glyph(icon, look, color, row));
    auto *caption = text(label, danger ? look.textStyle(13, look.c.danger, 600) : look.rowText(), row);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(caption, 1);
    QWidgetAction *a = rowAction(menu, row);
    a->setObjectName(name);
    a->setData(result);
    QObject::connect(row, &QPushButton::clicked, menu, [menu, a] {
        a->trigger();
        menu->close();
    });
}

QCoro::Task<void> refreshCredits(QPointer<GlobalAppBarController> controller,
                                 std::function<QCoro::Task<std::optional<int>>()> fetch)
{
    if (!fetch)
        co_return;
    try {
        auto task = fetch();
        const std::optional<int> balance = co_await task;
        if (controller && balance)
            controller->updateCredits(balance);
    } catch (const std::exception &e) {
        qWarning().noquote() << "UserAppBarMenu credits refresh failed:" << QString::fromUtf8(e.what());
    }
}

void addHeader(QMenu *menu, const MenuLook &look, const UserAppBarMenu::Context &context)
{
    auto *w = new QWidget(menu);
    w->setObjectName(QStringLiteral("userMenuHeader"));
    auto *l = new QVBoxLayout(w);
    setRowMargins(l, look, 8);
    l->setSpacing(look.px(2));
    const QString name = context.user && !context.user->name.isEmpty() ? context.user->name : QStringLiteral("Doctor");
    auto *nameLabel = text(name, look.textStyle(14, look.c.ink, 700), w);
    nameLabel->setObjectName(QStringLiteral("userMenuName"));
    nameLabel->ensurePolished();
    nameLabel->setText(nameLabel->fontMetrics().elidedText(name, Qt::ElideRight, look.px(UserAppBarMenu::kWidth - 30)));
    l->addWidget(nameLabel);
    if (context.user && !context.user->email.isEmpty()) {
        auto *email = text(context.user->email, look.valueText(), w);
        email->setObjectName(QStringLiteral("userMenuEmail"));
        l->addWidget(email);
    }
    rowAction(menu, w);
}

QPushButton *smallIconButton(QWidget *row, const MenuLook &look, const QString &name, const QString &g, double size)
{
    auto *b = new QPushButton(g, row);
    b->setObjectName(name);
    QFont f(QStringLiteral("Material Icons"));
    f.setPixelSize(look.px(size));
    b->setFont(f);
    b->setFixedSize(look.px(20), look.px(20));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { font-family: 'Material Icons'; font-weight: 400; font-size: %1px; "
                                    "color: %2; background: transparent; border: none; padding: 0; }"
                                    "QPushButton:disabled { color: %3; }")
                         .arg(look.px(size))
                         .arg(cssColor(look.c.inkSoft), cssColor(look.c.disabled)));
    return b;
}

// AI credits: a tap refreshes the stored balance; this menu keeps what it was built with.
void addCreditsRow(QMenu *menu, const MenuLook &look, const UserAppBarMenu::Context &context,
                   std::optional<int> credits)
{
    QHBoxLayout *l = nullptr;
    QWidget *row = rowWidget(menu, QStringLiteral("userMenuCredits"), look, &l);
    row->setCursor(Qt::PointingHandCursor);
    const QColor sparkle = QColor::fromRgb(look.c.isDark() ? 0xFFA78BFA : 0xFF7C3AED);
    l->addWidget(glyph(QStringLiteral("auto_awesome"), look, sparkle, row));
    l->addWidget(text(QStringLiteral("AI Credits"), look.rowText(), row), 1);
    auto *value
        = text(credits ? QString::number(*credits) : QStringLiteral("—"), look.textStyle(13, look.c.ink, 700), row);
    value->setObjectName(QStringLiteral("userMenuCreditsValue"));
    l->addWidget(value);
    auto *refresh = smallIconButton(row, look, QStringLiteral("userMenuCreditsRefresh"), QStringLiteral("refresh"), 14);
    l->addWidget(refresh);
    QPointer<GlobalAppBarController> controller = context.controller;
    auto fetch = context.fetchCredits;
    QObject::connect(refresh, &QPushButton::clicked, row, [controller, fetch] { refreshCredits(controller, fetch); });
    rowAction(menu, row);
}

void addZoomRow(QMenu *menu, const MenuLook &look, const UserAppBarMenu::Context &context)
{
    QHBoxLayout *l = nullptr;
    QWidget *row = rowWidget(menu, QStringLiteral("userMenuZoom"), look, &l);
    l->addWidget(glyph(QStringLiteral("zoom_in"), look, look.c.icon, row));
    l->addWidget(text(QStringLiteral("Zoom"), look.rowText(), row), 1);
    auto *minus = smallIconButton(row, look, QStringLiteral("userMenuZoomOut"), QStringLiteral("remove"), 16);
    auto *value = text(QString(), look.textStyle(12, look.c.ink, 600), row);
    value->setObjectName(QStringLiteral("userMenuZoomValue"));
    value->setMinimumWidth(look.px(36));
    value->setAlignment(Qt::AlignCenter);
    auto *plus = smallIconButton(row, look, QStringLiteral("userMenuZoomIn"), QStringLiteral("add"), 16);
    l->addWidget(minus);
    l->addWidget(value);
    l->addWidget(plus);
    QPointer<ZoomProvider> zoom = context.zoom;
    const auto sync = [zoom, minus, value, plus] {
        const int pct = zoom ? zoom->scalePercent() : 100;
        value->setText(QString::number(pct) + QLatin1Char('%'));
        minus->setEnabled(zoom && pct > 75);
        plus->setEnabled(zoom && pct < 100);
    };
    sync();
    if (zoom) {
        QObject::connect(zoom, &ZoomProvider::changed, row, sync);
        QObject::connect(minus, &QPushButton::clicked, row, [zoom] {
            if (zoom)
                zoom->zoomOut();
        });
        QObject::connect(plus, &QPushButton::clicked, row, [zoom] {
            if (zoom)
                zoom->zoomIn();
        });
    }
    rowAction(menu, row);
}

// Online mode: always the controller's flag, redrawn after the switch has finished.
void addOnlineRow(QMenu *menu, const MenuLook &look, const UserAppBarMenu::Context &context)
{
    QHBoxLayout *l = nullptr;
    QWidget *row = rowWidget(menu, QStringLiteral("userMenuOnline"), look, &l);
    l->addWidget(glyph(QStringLiteral("wifi"), look, look.c.icon, row));
    l->addWidget(text(QStringLiteral("Online Mode"), look.rowText(), row), 1);
    auto *sw = new MiniSwitch(look, row);
    sw->setObjectName(QStringLiteral("userMenuOnlineSwitch"));
    QPointer<GlobalAppBarController> controller = context.controller;
    sw->setChecked(controller ? controller->onlineMode() : true);
    QObject::connect(sw, &QAbstractButton::clicked, sw, [sw, controller](bool checked) {
        if (controller)
            controller->updateOnlineMode(checked);
        sw->setChecked(controller ? controller->onlineMode() : checked);
    });
    l->addWidget(sw);
    rowAction(menu, row);
}

// The indoor prescription form and monochrome examination.
void addFormSwitches(QMenu *menu, const MenuLook &look, const UserAppBarMenu::Context &context)
{
    Preferences *prefs = context.preferences;
    const QString typeKey = QString::fromLatin1(UserAppBarMenu::kPrescriptionTypeKey);
    const QString monoKey = QString::fromLatin1(UserAppBarMenu::kMonochromeKey);
    const std::optional<QString> type = prefs ? prefs->getString(typeKey) : std::nullopt;
    const bool indoor = type.value_or(QStringLiteral("outdoor")) == QLatin1String("indoor");
    toggleItem(menu, look, QStringLiteral("userMenuIndoorSwitch"), QStringLiteral("king_bed"), indoor,
               QStringLiteral("Indoor Rx"), [prefs, typeKey](bool on) {
                   if (prefs)
                       prefs->setString(typeKey, on ? QStringLiteral("indoor") : QStringLiteral("outdoor"));
               });
    const bool mono = (prefs ? prefs->getBool(monoKey) : std::nullopt).value_or(true);
    toggleItem(menu, look, QStringLiteral("userMenuMonochromeSwitch"), QStringLiteral("contrast"), mono,
               QStringLiteral("Monochrome Exam"), [prefs, monoKey](bool on) {
                   if (prefs)
                       prefs->setBool(monoKey, on);
               });
}

void addInfoRows(QMenu *menu, const MenuLook &look, const UserAppBarMenu::Context &context, const QString &version)
{
    const auto infoItem
        = [menu, &look](const QString &name, const QString &icon, const QString &label, const QString &value) {
              QHBoxLayout *l = nullptr;
              QWidget *row = rowWidget(menu, name, look, &l);
              l->addWidget(glyph(icon, look, look.c.icon, row));
              l->addWidget(text(label, look.rowText(), row));
              auto *v = text(value, look.valueText(), row);
              v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
              v->ensurePolished();
              v->setText(v->fontMetrics().elidedText(value, Qt::ElideRight, look.px(110)));
              l->addWidget(v, 1);
              rowAction(menu, row);
          };
    if (context.user && !context.user->specialization.isEmpty())
        infoItem(QStringLiteral("userMenuSpeciality"), QStringLiteral("star_outline"), QStringLiteral("Speciality"),
                 context.user->specialization);
    if (!version.isEmpty())
        infoItem(QStringLiteral("userMenuVersion"), QStringLiteral("verified"), QStringLiteral("Version"), version);
}

} // namespace

QPoint UserAppBarMenu::position(const QWidget *window, const QWidget *anchor, int width)
{
    if (window && anchor && anchor->isVisible()) {
        const QPoint corner = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height() + 2));
        return QPoint(corner.x() - width, corner.y());
    }
    if (window)
        return window->mapToGlobal(QPoint(window->width() - 12 - width, 48));
    return QPoint(0, 48);
}

QMenu *UserAppBarMenu::open(const Context &context, std::optional<int> credits, const QString &version)
{
    const MenuLook look{ChromeColors::of(context.window), context.scale};
    auto *menu = new QMenu(context.window);
    menu->setObjectName(QStringLiteral("userAppBarMenu"));
    const int width = look.px(kWidth);
    menu->setFixedWidth(width);
    menu->setStyleSheet(
        QStringLiteral("QMenu#userAppBarMenu { background: %1; border: 1px solid %2; border-radius: "
                       "4px; padding: %3px 0; }"
                       "QMenu#userAppBarMenu::separator { height: 1px; background: %4; margin: %3px 0; }")
            .arg(cssColor(look.c.surface), cssColor(look.c.frame))
            .arg(look.px(4))
            .arg(cssColor(look.c.border)));
    QObject::connect(menu, &QMenu::triggered, menu, [menu](QAction *a) {
        if (!a->data().toString().isEmpty())
            menu->setProperty(kResultProperty, a->data());
    });

    addHeader(menu, look, context);
    menu->addSeparator();
    addCreditsRow(menu, look, context, credits);
    addZoomRow(menu, look, context);
    addOnlineRow(menu, look, context);
    menu->addSeparator();
    actionRow(menu, look, QStringLiteral("userMenuProfile"), QStringLiteral("person"), QStringLiteral("Profile"),
              QStringLiteral("profile"));
    actionRow(menu, look, QStringLiteral("userMenuPrintConfig"), QStringLiteral("print"),
              QStringLiteral("Print Configuration"), QStringLiteral("print_config"));
    menu->addSeparator();
    addFormSwitches(menu, look, context);
    menu->addSeparator();
    addInfoRows(menu, look, context, version);
    menu->addSeparator();
    actionRow(menu, look, QStringLiteral("userMenuSettings"), QStringLiteral("settings"), QStringLiteral("Settings"),
              QStringLiteral("settings"));
    actionRow(menu, look, QStringLiteral("userMenuLogout"), QStringLiteral("logout"), QStringLiteral("Logout"),
              QStringLiteral("logout"), true);

    menu->popup(position(context.window, context.anchor, width));
    return menu;
}

QCoro::Task<std::optional<QString>> UserAppBarMenu::show(Context context)
{
    QString version = QCoreApplication::applicationVersion();

    std::optional<int> credits = context.controller ? context.controller->creditBalance() : std::nullopt;
    if (!credits && context.fetchCredits) {
        try {
            auto task = context.fetchCredits();
            credits = co_await task;
            if (context.controller && credits)
                context.controller->updateCredits(credits);
        } catch (const std::exception &e) {
            qWarning().noquote() << "UserAppBarMenu credits failed:" << QString::fromUtf8(e.what());
            credits.reset();
        }
    }
    // The stored online choice wins over whatever the controller holds.
    if (context.preferences) {
        const bool online
            = context.preferences->getBool(QString::fromLatin1(OnlineModeService::kPreferenceKey)).value_or(true);
        if (context.controller && context.controller->onlineMode() != online)
            context.controller->updateOnlineMode(online);
    }

    if (!context.window)
        co_return std::nullopt;
    QPointer<QMenu> menu = open(context, credits, version);
    // Triggering an entry hides the menu first and runs the action right after, in the same
    // call: a zero timer from aboutToHide sees the result. A menu destroyed while open (its
    // window went) ends the wait too, without a result; `done` belongs to the application so
    // that it outlives such a menu. It fires once: the wait resumes through a queued call, and
    // a second one would reach a finished wait.
    auto *done = new QAction(QCoreApplication::instance());
    auto fired = std::make_shared<bool>(false);
    const auto finish = [done, fired] {
        if (std::exchange(*fired, true))
            return;
        done->trigger();
    };
    QObject::connect(menu, &QMenu::aboutToHide, done, [done, finish] { QTimer::singleShot(0, done, finish); });
    QObject::connect(menu, &QObject::destroyed, done, finish);
    auto closed = qCoro(done, &QAction::triggered);
    co_await closed;
    done->deleteLater();
    if (!menu)
        co_return std::nullopt;
    std::optional<QString> result;
    const QString r = menu->property(kResultProperty).toString();
    if (!r.isEmpty())
        result = r;
    menu->deleteLater();
    if (!context.window || !result)
        co_return std::nullopt;
    if (*result == QLatin1String("logout")) {
        if (context.logout) {
            auto task = context.logout();
            co_await task;
        }
    } else if (context.pushScreen) {
        const QString title = *result == QLatin1String("profile") ? QStringLiteral("Profile & Settings")
            : *result == QLatin1String("print_config")            ? QStringLiteral("Print Configuration")
                                                                  : QStringLiteral("Settings");
        context.pushScreen(title, *result);
    }
    co_return result;
}

} // namespace orvanta
