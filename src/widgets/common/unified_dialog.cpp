#include "widgets/common/unified_dialog.h"

#include "theme/app_fonts.h"
#include "widgets/common/chrome_colors.h"

#include <QCoro/QCoroSignal>
#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orvanta {

namespace {

constexpr int kSideInset = 20;
constexpr int kShadowRoom = 30; // room around the card for its shadow

// Marks a button made by secondaryButton: the dialog gives it the quiet colours of its theme.
constexpr const char *kQuietProperty = "_unifiedQuiet";

QString uiFamily() { return QStringLiteral("\"%1\"").arg(QLatin1String(AppFonts::kUiFamily)); }

QString quietButtonStyle(const ChromeColors &c)
{
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 12px; "
                          "padding: 14px 0px; font-family: %3; font-size: 15px; font-weight: 600; }"
                          "QPushButton:disabled { color: %4; }")
        .arg(cssColor(c.quietFill), cssColor(c.inkSoft), uiFamily(), cssColor(c.disabled));
}

} // namespace

UnifiedProDialog::UnifiedProDialog(QWidget *parent, const QString &title, QWidget *content,
                                   const QList<QWidget *> &actions, const QColor &accentColor, const QString &icon)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    AppFonts::registerFamilies();
    setObjectName(QStringLiteral("unifiedProDialog"));
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(title);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(kShadowRoom, kShadowRoom, kShadowRoom, kShadowRoom);

    // A white card under the light theme; the dark theme's surface under the dark one.
    const ChromeColors colors = ChromeColors::of(parent);
    auto *card = new QFrame(this);
    _card = card;
    card->setObjectName(QStringLiteral("unifiedProDialogCard"));
    card->setMaximumWidth(kMaxCardWidth);
    card->setStyleSheet(QStringLiteral("QFrame#unifiedProDialogCard { background: %1; border-radius: 20px; }")
                            .arg(cssColor(colors.surface)));
    auto *shadow = new QGraphicsDropShadowEffect(card);
    shadow->setColor(QColor(0, 0, 0, 38));
    shadow->setOffset(0, 15);
    shadow->setBlurRadius(30);
    card->setGraphicsEffect(shadow);
    outer->addWidget(card, 0, Qt::AlignHCenter);

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header.
    auto *header = new QWidget(card);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(24, 24, 24, 8);
    headerLayout->setSpacing(0);
    if (!icon.isEmpty()) {
        auto *badge = new QLabel(icon, header);
        badge->setObjectName(QStringLiteral("unifiedProDialogIcon"));
        QFont glyphs(QStringLiteral("Material Icons"));
        glyphs.setPixelSize(28);
        badge->setFont(glyphs);
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedSize(28 + 2 * 12, 28 + 2 * 12);
        QColor halo = accentColor;
        halo.setAlphaF(0.1f);
        badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 26px; }")
                                 .arg(cssColor(accentColor), cssColor(halo)));
        headerLayout->addWidget(badge, 0, Qt::AlignHCenter);
        headerLayout->addSpacing(16);
    }
    auto *titleLabel = new QLabel(title, header);
    titleLabel->setObjectName(QStringLiteral("unifiedProDialogTitle"));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    titleLabel->setStyleSheet(QStringLiteral("QLabel { font-family: %1; font-size: 18px; font-weight: 700; "
                                             "color: %2; letter-spacing: -0.3px; background: transparent; }")
                                  .arg(uiFamily(), cssColor(colors.ink)));
    headerLayout->addWidget(titleLabel);
    column->addWidget(header);

    // Body: takes what height remains and scrolls; header and actions stay put.
    _body = new QScrollArea(card);
    _body->setObjectName(QStringLiteral("unifiedProDialogBody"));
    _body->setFrameShape(QFrame::NoFrame);
    _body->setWidgetResizable(true);
    _body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _body->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *bodyHolder = new QWidget;
    bodyHolder->setObjectName(QStringLiteral("unifiedProDialogBodyContent"));
    // Plain text is styled here; a content with its own style sheet overrides it.
    bodyHolder->setStyleSheet(QStringLiteral("QLabel { font-family: %1; font-size: 15px; color: %2; }")
                                  .arg(uiFamily(), cssColor(colors.inkSoft)));
    auto *bodyLayout = new QVBoxLayout(bodyHolder);
    bodyLayout->setContentsMargins(24, 8, 24, 8);
    if (content) {
        content->setParent(bodyHolder);
        bodyLayout->addWidget(content);
    }
    _body->setWidget(bodyHolder);
    column->addWidget(_body, 1);
    column->addSpacing(24);

    // Action bar.
    auto *bar = new QFrame(card);
    bar->setObjectName(QStringLiteral("unifiedProDialogActions"));
    bar->setStyleSheet(QStringLiteral("QFrame#unifiedProDialogActions { border: none; border-top: 1px solid %1; "
                                      "background: transparent; }")
                           .arg(cssColor(colors.hairline)));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(0);
    for (QWidget *action : actions) {
        action->setParent(bar);
        if (action->property(kQuietProperty).toBool())
            action->setStyleSheet(quietButtonStyle(colors));
        auto *slot = new QWidget(bar);
        auto *slotLayout = new QHBoxLayout(slot);
        slotLayout->setContentsMargins(6, 0, 6, 0);
        slotLayout->addWidget(action);
        row->addWidget(slot, 1);
    }
    column->addWidget(bar);

    if (parent)
        _host = parent->window();
}

UnifiedProDialog::~UnifiedProDialog()
{
    if (_barrier)
        _barrier->deleteLater();
}

QWidget *UnifiedProDialog::textContent(const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("unifiedProDialogMessage"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton *UnifiedProDialog::primaryButton(const QColor &color, const QString &label, std::function<void()> onPressed)
{
    auto *b = new QPushButton(label);
    b->setObjectName(QStringLiteral("unifiedProDialogPrimaryButton"));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: #FFFFFF; border: none; border-radius: 12px; "
                       "padding: 14px 0px; font-family: %2; font-size: 15px; font-weight: 600; }"
                       "QPushButton:disabled { background: %3; }")
            .arg(cssColor(color), uiFamily(), cssColor(QColor(color.red(), color.green(), color.blue(), 110))));
    QObject::connect(b, &QPushButton::clicked, b, [fn = std::move(onPressed)] {
        if (fn)
            fn();
    });
    return b;
}

QPushButton *UnifiedProDialog::secondaryButton(std::function<void()> onPressed)
{
    auto *b = new QPushButton(QStringLiteral("Cancel"));
    b->setObjectName(QStringLiteral("unifiedProDialogSecondaryButton"));
    b->setCursor(Qt::PointingHandCursor);
    b->setProperty(kQuietProperty, true);
    b->setStyleSheet(quietButtonStyle(ChromeColors::forBrightness(Brightness::light)));
    QObject::connect(b, &QPushButton::clicked, b, [fn = std::move(onPressed)] {
        if (fn)
            fn();
    });
    return b;
}

void UnifiedProDialog::closeFrom(QWidget *child, const QVariant &result)
{
    for (QWidget *w = child; w; w = w->parentWidget()) {
        if (auto *d = qobject_cast<UnifiedProDialog *>(w)) {
            d->closeWith(result);
            return;
        }
    }
}

void UnifiedProDialog::closeWith(const QVariant &result)
{
    if (_closing)
        return;
    _closing = true;
    _value = result;
    if (_barrier)
        _barrier->hide();
    // Announced before done(): with WA_DeleteOnClose, done() queues the deletion, and queued
    // receivers of closedWith must still find the dialog alive.
    Q_EMIT closedWith(result);
    done(QDialog::Accepted);
}

void UnifiedProDialog::reject()
{
    // Escape and the window manager's close come here: only an action closes this dialog.
    if (_closing)
        QDialog::reject();
}

void UnifiedProDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void UnifiedProDialog::closeEvent(QCloseEvent *event)
{
    if (!_closing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void UnifiedProDialog::placeBarrier()
{
    if (!_host)
        return;
    if (!_barrier) {
        auto *barrier = new QWidget(_host);
        barrier->setObjectName(QStringLiteral("unifiedProDialogBarrier"));
        barrier->setAccessibleName(QStringLiteral("Dismiss"));
        barrier->setAttribute(Qt::WA_StyledBackground);
        barrier->setStyleSheet(QStringLiteral("background: rgba(0,0,0,0.4);"));
        _barrier = barrier;
        barrier->installEventFilter(this);
        _host->installEventFilter(this);
    }
    _barrier->setGeometry(_host->rect());
    _barrier->raise();
    _barrier->show();
}

bool UnifiedProDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _barrier && event->type() == QEvent::MouseButtonPress) {
        if (_barrierDismissible)
            closeWith({});
        return true;
    }
    if (watched == _host && event->type() == QEvent::Resize) {
        if (_barrier)
            _barrier->setGeometry(_host->rect());
        fitToHost();
    }
    return QDialog::eventFilter(watched, event);
}

void UnifiedProDialog::fitToHost()
{
    const QRect area = _host ? _host->geometry()
                             : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                 : QRect(0, 0, 1280, 800));
    const int cardWidth = std::min(kMaxCardWidth, std::max(200, area.width() - 2 * kSideInset));
    _card->setFixedWidth(cardWidth);
    _card->layout()->activate();
    // The body asks for its whole content; the dialog then shrinks to what the area allows.
    const int bodyWanted = _body->widget() ? _body->widget()->sizeHint().height() : 0;
    const int chrome = _card->sizeHint().height() - _body->sizeHint().height();
    const int maxHeight = area.height() - 2 * kShadowRoom;
    const int cardHeight = std::min(chrome + bodyWanted + 2, std::max(chrome + 40, maxHeight));
    _card->setFixedHeight(std::max(cardHeight, chrome));
    const QSize total(cardWidth + 2 * kShadowRoom, _card->height() + 2 * kShadowRoom);
    resize(total);
    move(area.center() - QPoint(total.width() / 2, total.height() / 2));
}

void UnifiedProDialog::showEvent(QShowEvent *event)
{
    placeBarrier();
    fitToHost();
    QDialog::showEvent(event);
    // Entry: a 250 ms fade; the card grows in with a slight overshoot.
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(250);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    const QRect end = geometry();
    const QRect start(end.center() - QPoint(int(end.width() * 0.45), int(end.height() * 0.45)),
                      QSize(int(end.width() * 0.9), int(end.height() * 0.9)));
    auto *grow = new QPropertyAnimation(this, "geometry", this);
    grow->setDuration(250);
    grow->setEasingCurve(QEasingCurve::OutBack);
    grow->setStartValue(start);
    grow->setEndValue(end);
    grow->start(QAbstractAnimation::DeleteWhenStopped);
}

void UnifiedProDialog::resizeEvent(QResizeEvent *event) { QDialog::resizeEvent(event); }

void UnifiedProDialog::mousePressEvent(QMouseEvent *event)
{
    // The transparent margin around the card belongs to the backdrop.
    if (!_card->geometry().contains(event->pos()) && _barrierDismissible)
        closeWith({});
    QDialog::mousePressEvent(event);
}

UnifiedProDialog *UnifiedProDialog::open(const QList<QWidget *> &actions, QWidget *content, QWidget *context,
                                         const QColor &accentColor, const QString &title, const QString &icon)
{
    auto *dialog = new UnifiedProDialog(context, title, content, actions, accentColor, icon);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->QDialog::open();
    return dialog;
}

QCoro::Task<QVariant> UnifiedProDialog::show(QList<QWidget *> actions, QWidget *content, QWidget *context,
                                             QColor accentColor, QString title, QString icon)
{
    QPointer<UnifiedProDialog> dialog = open(actions, content, context, accentColor, title, icon);
    // Deleted here once the result is in, not by the close itself: the awaiting connection is
    // queued on the dialog and dies with it.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    auto closed = qCoro(dialog.data(), &UnifiedProDialog::closedWith);
    const QVariant result = co_await closed;
    if (dialog)
        dialog->deleteLater();
    co_return result;
}

} // namespace orvanta
