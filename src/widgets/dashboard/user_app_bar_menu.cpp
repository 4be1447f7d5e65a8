#include "widgets/dashboard/user_app_bar_menu.h"

#include "providers/global_app_bar_controller.h"
#include "providers/zoom_provider.h"
#include "services/config/preferences.h"
#include "services/sync/online_mode_service.h"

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

namespace orvanta {

namespace {

constexpr const char *kResultProperty = "_userMenuResult";

QLabel *glyph(const QString &name, int size, const QString &color, QWidget *parent)
{
    auto *l = new QLabel(name, parent);
    QFont f(QStringLiteral("Material Icons"));
    f.setPixelSize(size);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    return l;
}

QLabel *text(const QString &t, const QString &style, QWidget *parent)
{
    auto *l = new QLabel(t, parent);
    l->setStyleSheet(style + QStringLiteral(" background: transparent;"));
    return l;
}

const QString kRowText = QStringLiteral("font-size: 13px; color: #1E293B;");
const QString kValueText = QStringLiteral("font-size: 12px; color: #64748B;");

// A small switch: slate track when on, light grey when off.
class MiniSwitch : public QAbstractButton
{
public:
    explicit MiniSwitch(QWidget *parent) : QAbstractButton(parent)
    {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(30, 18);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF track = QRectF(rect()).adjusted(1, 2, -1, -2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(isChecked() ? 0xFF334155 : 0xFFE2E8F0));
        p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
        const double d = height() - 4;
        const double x = isChecked() ? width() - d - 2 : 2;
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor::fromRgb(0xFFCBD5E1), 0.5));
        p.drawEllipse(QRectF(x, 2, d, d));
    }
};

// A row of the menu that stays open while its controls are used.
QWidgetAction *rowAction(QMenu *menu, QWidget *row)
{
    auto *a = new QWidgetAction(menu);
    a->setDefaultWidget(row);
    menu->addAction(a);
    return a;
}

QWidget *rowWidget(QMenu *menu, const QString &name, QHBoxLayout **layout)
{
    auto *w = new QWidget(menu);
    w->setObjectName(name);
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("QWidget#%1 { background: white; }").arg(name));
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(14, 6, 12, 6);
    l->setSpacing(10);
    *layout = l;
    return w;
}

// A switch row: the switch shows the new position only after the setter has run.
void toggleItem(QMenu *menu, const QString &name, const QString &icon, bool initial, const QString &label,
                std::function<void(bool)> setter)
{
    QHBoxLayout *l = nullptr;
    QWidget *row = rowWidget(menu, name + QStringLiteral("Row"), &l);
    l->addWidget(glyph(icon, 18, QStringLiteral("#475569"), row));
    l->addWidget(text(label, kRowText, row), 1);
    auto *sw = new MiniSwitch(row);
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

QAction *actionItem(QMenu *menu, const QString &name, const QString &label, const QString &result)
{
    auto *a = menu->addAction(label);
    a->setObjectName(name);
    a->setData(result);
    return a;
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

void addHeader(QMenu *menu, const UserAppBarMenu::Context &context)
{
    auto *w = new QWidget(menu);
    w->setObjectName(QStringLiteral("userMenuHeader"));
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(14, 8, 12, 8);
    l->setSpacing(2);
    const QString name = context.user && !context.user->name.isEmpty() ? context.user->name : QStringLiteral("Doctor");
    auto *nameLabel = text(name, QStringLiteral("font-size: 14px; font-weight: 700; color: #1E293B;"), w);
    nameLabel->setObjectName(QStringLiteral("userMenuName"));
    nameLabel->setText(nameLabel->fontMetrics().elidedText(name, Qt::ElideRight, UserAppBarMenu::kWidth - 30));
    l->addWidget(nameLabel);
    if (context.user && !context.user->email.isEmpty()) {
        auto *email = text(context.user->email, kValueText, w);
        email->setObjectName(QStringLiteral("userMenuEmail"));
        l->addWidget(email);
    }
    rowAction(menu, w);
}

// AI credits: a tap refreshes the stored balance; this menu keeps what it was built with.
void addCreditsRow(QMenu *menu, const UserAppBarMenu::Context &context, std::optional<int> credits)
{
    QHBoxLayout *l = nullptr;
    QWidget *row = rowWidget(menu, QStringLiteral("userMenuCredits"), &l);
    row->setCursor(Qt::PointingHandCursor);
    l->addWidget(glyph(QStringLiteral("auto_awesome"), 18, QStringLiteral("#7C3AED"), row));
    l->addWidget(text(QStringLiteral("AI Credits"), kRowText, row), 1);
    auto *value = text(credits ? QString::number(*credits) : QStringLiteral("—"),
                       QStringLiteral("font-size: 13px; font-weight: 700; color: #1E293B;"), row);
    value->setObjectName(QStringLiteral("userMenuCreditsValue"));
    l->addWidget(value);
    auto *refresh = new QPushButton(QStringLiteral("refresh"), row);
    refresh->setObjectName(QStringLiteral("userMenuCreditsRefresh"));
    QFont f(QStringLiteral("Material Icons"));
    f.setPixelSize(14);
    refresh->setFont(f);
    refresh->setFixedSize(20, 20);
    refresh->setStyleSheet(
        QStringLiteral("QPushButton { font-family: 'Material Icons'; font-weight: 400; font-size: 14px; color: "
                       "#64748B; background: transparent; border: none; padding: 0; }"));
    l->addWidget(refresh);
    QPointer<GlobalAppBarController> controller = context.controller;
    auto fetch = context.fetchCredits;
    QObject::connect(refresh, &QPushButton::clicked, row, [controller, fetch] { refreshCredits(controller, fetch); });
    rowAction(menu, row);
}

void addZoomRow(QMenu *menu, const UserAppBarMenu::Context &context)
{
    QHBoxLayout *l = nullptr;
    QWidget *row = rowWidget(menu, QStringLiteral("userMenuZoom"), &l);
    l->addWidget(glyph(QStringLiteral("zoom_in"), 18, QStringLiteral("#475569"), row));
    l->addWidget(text(QStringLiteral("Zoom"), kRowText, row), 1);
    const auto iconBtn = [row](const QString &name, const QString &g) {
        auto *b = new QPushButton(g, row);
        b->setObjectName(name);
        QFont f(QStringLiteral("Material Icons"));
        f.setPixelSize(16);
        b->setFont(f);
        b->setFixedSize(20, 20);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { font-family: 'Material Icons'; font-weight: 400; font-size: "
                                        "16px; color: #64748B; background: transparent; border: none; padding: 0; }"
                                        "QPushButton:disabled { color: #CBD5E1; }"));
        return b;
    };
    auto *minus = iconBtn(QStringLiteral("userMenuZoomOut"), QStringLiteral("remove"));
    auto *value = text(QString(), QStringLiteral("font-size: 12px; font-weight: 600; color: #1E293B;"), row);
    value->setObjectName(QStringLiteral("userMenuZoomValue"));
    value->setMinimumWidth(36);
    value->setAlignment(Qt::AlignCenter);
    auto *plus = iconBtn(QStringLiteral("userMenuZoomIn"), QStringLiteral("add"));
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
void addOnlineRow(QMenu *menu, const UserAppBarMenu::Context &context)
{
    QHBoxLayout *l = nullptr;
    QWidget *row = rowWidget(menu, QStringLiteral("userMenuOnline"), &l);
    l->addWidget(glyph(QStringLiteral("wifi"), 18, QStringLiteral("#475569"), row));
    l->addWidget(text(QStringLiteral("Online Mode"), kRowText, row), 1);
    auto *sw = new MiniSwitch(row);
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
void addFormSwitches(QMenu *menu, const UserAppBarMenu::Context &context)
{
    Preferences *prefs = context.preferences;
    const QString typeKey = QString::fromLatin1(UserAppBarMenu::kPrescriptionTypeKey);
    const QString monoKey = QString::fromLatin1(UserAppBarMenu::kMonochromeKey);
    const std::optional<QString> type = prefs ? prefs->getString(typeKey) : std::nullopt;
    const bool indoor = type.value_or(QStringLiteral("outdoor")) == QLatin1String("indoor");
    toggleItem(menu, QStringLiteral("userMenuIndoorSwitch"), QStringLiteral("king_bed"), indoor,
               QStringLiteral("Indoor Rx"), [prefs, typeKey](bool on) {
                   if (prefs)
                       prefs->setString(typeKey, on ? QStringLiteral("indoor") : QStringLiteral("outdoor"));
               });
    const bool mono = (prefs ? prefs->getBool(monoKey) : std::nullopt).value_or(true);
    toggleItem(menu, QStringLiteral("userMenuMonochromeSwitch"), QStringLiteral("contrast"), mono,
               QStringLiteral("Monochrome Exam"), [prefs, monoKey](bool on) {
                   if (prefs)
                       prefs->setBool(monoKey, on);
               });
}

void addInfoRows(QMenu *menu, const UserAppBarMenu::Context &context, const QString &version)
{
    const auto infoItem = [menu](const QString &name, const QString &icon, const QString &label, const QString &value) {
        QHBoxLayout *l = nullptr;
        QWidget *row = rowWidget(menu, name, &l);
        l->addWidget(glyph(icon, 18, QStringLiteral("#475569"), row));
        l->addWidget(text(label, kRowText, row));
        auto *v = text(value, kValueText, row);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setText(v->fontMetrics().elidedText(value, Qt::ElideRight, 110));
        l->addWidget(v, 1);
        rowAction(menu, row);
    };
    if (context.user && !context.user->specialization.isEmpty())
        infoItem(QStringLiteral("userMenuSpeciality"), QStringLiteral("star_outline"), QStringLiteral("Speciality"),
                 context.user->specialization);
    if (!version.isEmpty())
        infoItem(QStringLiteral("userMenuVersion"), QStringLiteral("verified"), QStringLiteral("Version"), version);
}

// Menus draw every action's text in one colour: the red "Logout" is a button row.
void addLogoutRow(QMenu *menu)
{
    auto *row = new QPushButton(menu);
    row->setObjectName(QStringLiteral("userMenuLogout"));
    row->setCursor(Qt::PointingHandCursor);
    row->setFixedHeight(36);
    row->setStyleSheet(
        QStringLiteral("QPushButton#userMenuLogout { background: white; border: none; text-align: left; }"
                       "QPushButton#userMenuLogout:hover { background: #FEF2F2; }"));
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(14, 0, 12, 0);
    l->setSpacing(10);
    auto *icon = glyph(QStringLiteral("logout"), 18, QStringLiteral("#DC2626"), row);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *label
        = text(QStringLiteral("Logout"), QStringLiteral("font-size: 13px; font-weight: 600; color: #DC2626;"), row);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(icon);
    l->addWidget(label, 1);
    QObject::connect(row, &QPushButton::clicked, menu, [menu] {
        menu->setProperty(kResultProperty, QStringLiteral("logout"));
        menu->close();
    });
    rowAction(menu, row);
}

// Icons of the plain action rows.
void setActionIcons(QMenu *menu)
{
    const auto setIcon = [menu](const QString &name, const QString &g) {
        if (auto *a = menu->findChild<QAction *>(name)) {
            QPixmap pm(18, 18);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            QFont f(QStringLiteral("Material Icons"));
            f.setPixelSize(18);
            p.setFont(f);
            p.setPen(QColor::fromRgb(0xFF475569));
            p.drawText(pm.rect(), Qt::AlignCenter, g);
            a->setIcon(QIcon(pm));
        }
    };
    setIcon(QStringLiteral("userMenuProfile"), QStringLiteral("person"));
    setIcon(QStringLiteral("userMenuPrintConfig"), QStringLiteral("print"));
    setIcon(QStringLiteral("userMenuSettings"), QStringLiteral("settings"));
}

} // namespace

QPoint UserAppBarMenu::position(const QWidget *window, const QWidget *anchor)
{
    if (window && anchor && anchor->isVisible()) {
        const QPoint corner = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height() + 2));
        return QPoint(corner.x() - kWidth, corner.y());
    }
    if (window)
        return window->mapToGlobal(QPoint(window->width() - 12 - kWidth, 48));
    return QPoint(0, 48);
}

QMenu *UserAppBarMenu::open(const Context &context, std::optional<int> credits, const QString &version)
{
    auto *menu = new QMenu(context.window);
    menu->setObjectName(QStringLiteral("userAppBarMenu"));
    menu->setFixedWidth(kWidth);
    menu->setStyleSheet(QStringLiteral(
        "QMenu#userAppBarMenu { background: white; border: 1px solid #CBD5E1; border-radius: 4px; padding: 4px 0; }"
        "QMenu#userAppBarMenu::item { padding: 8px 14px; font-size: 13px; color: #1E293B; }"
        "QMenu#userAppBarMenu::item:selected { background: #F1F5F9; }"
        "QMenu#userAppBarMenu::separator { height: 1px; background: #E2E8F0; margin: 4px 0; }"));
    QObject::connect(menu, &QMenu::triggered, menu, [menu](QAction *a) {
        if (!a->data().toString().isEmpty())
            menu->setProperty(kResultProperty, a->data());
    });

    addHeader(menu, context);
    menu->addSeparator();
    addCreditsRow(menu, context, credits);
    addZoomRow(menu, context);
    addOnlineRow(menu, context);
    menu->addSeparator();

    actionItem(menu, QStringLiteral("userMenuProfile"), QStringLiteral("Profile"), QStringLiteral("profile"));
    actionItem(menu, QStringLiteral("userMenuPrintConfig"), QStringLiteral("Print Configuration"),
               QStringLiteral("print_config"));
    menu->addSeparator();
    addFormSwitches(menu, context);
    menu->addSeparator();
    addInfoRows(menu, context, version);
    menu->addSeparator();

    actionItem(menu, QStringLiteral("userMenuSettings"), QStringLiteral("Settings"), QStringLiteral("settings"));
    addLogoutRow(menu);
    setActionIcons(menu);

    menu->popup(position(context.window, context.anchor));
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
    // call: a zero timer from aboutToHide sees the result.
    auto *done = new QAction(menu);
    QObject::connect(menu, &QMenu::aboutToHide, done, [done] { QTimer::singleShot(0, done, [done] { done->trigger(); }); });
    auto closed = qCoro(done, &QAction::triggered);
    co_await closed;
    std::optional<QString> result;
    if (menu) {
        const QString r = menu->property(kResultProperty).toString();
        if (!r.isEmpty())
            result = r;
        menu->deleteLater();
    }
    if (!context.window || !result)
        co_return std::nullopt;
    if (*result == QLatin1String("logout")) {
        if (context.logout) {
            auto task = context.logout();
            co_await task;
        }
    } else if (context.pushScreen) {
        const QString title = *result == QLatin1String("profile")        ? QStringLiteral("Profile & Settings")
                              : *result == QLatin1String("print_config") ? QStringLiteral("Print Configuration")
                                                                         : QStringLiteral("Settings");
        context.pushScreen(title, *result);
    }
    co_return result;
}

} // namespace orvanta
