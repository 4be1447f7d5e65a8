#include "widgets/clinical/popup/clinical_popup.h"

#include "widgets/clinical/popup/clinical_overlay_pointer.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QStackedLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace orvanta {

QPointer<ClinicalPopup> ClinicalPopup::show(QWidget *anchor, const ClinicalPopupBuilder &builder,
                                            std::function<void()> onDismissed, ClinicalPopupOptions options)
{
    if (!anchor || !anchor->isVisible() || anchor->width() <= 0 || anchor->height() <= 0 || !anchor->window()) {
        if (onDismissed)
            onDismissed();
        return {};
    }
    auto *popup = new ClinicalPopup(anchor, std::move(onDismissed), std::move(options));
    popup->build(builder);
    return popup;
}

QPointF ClinicalPopup::originAlignment(const QPointF &c, const QSizeF &window)
{
    if (window.width() <= 0 || window.height() <= 0)
        return {0, -1};
    return {std::clamp(c.x() / window.width() * 2 - 1, -1.0, 1.0),
            std::clamp(c.y() / window.height() * 2 - 1, -1.0, 1.0)};
}

ClinicalPopup::ClinicalPopup(QWidget *anchor, std::function<void()> onDismissed, ClinicalPopupOptions options)
    : QObject(anchor->window()), _anchor(anchor), _window(anchor->window()), _onDismissed(std::move(onDismissed)),
      _options(std::move(options))
{
    const QPointF centre = anchor->mapTo(_window, QPointF(anchor->rect().center()));
    _alignment = originAlignment(centre, _window->size());
}

ClinicalPopup::~ClinicalPopup() { qApp->removeEventFilter(this); }

void ClinicalPopup::build(const ClinicalPopupBuilder &builder)
{
    ClinicalPopupBuilderArgs args;
    QPointer<ClinicalPopup> self(this);
    args.onClose = [self] {
        if (self)
            self->commitAndClose();
    };
    args.showPopupBorders = _options.showPopupBorders;
    args.registerCommit = [self](std::function<void()> commit) {
        if (self)
            self->_commit = std::move(commit);
    };

    auto *container = new QWidget;
    _stack = new QStackedLayout(container);
    _stack->setContentsMargins(0, 0, 0, 0);
    _picker = builder ? builder(args) : nullptr;
    if (_options.deferChildMount) {
        // The empty card with its pointer holds the place while the popup opens.
        auto *placeholder
            = new ClinicalOverlayPointer(new QWidget, OverlayPointerSide::left, _options.showPopupBorders);
        placeholder->setObjectName(QStringLiteral("clinicalPopupPlaceholder"));
        _stack->addWidget(placeholder);
    }
    if (_picker)
        _stack->addWidget(_picker);
    _mounted = !_options.deferChildMount;

    auto layout = _options.layoutBuilder ? _options.layoutBuilder : [this] { return defaultLayout(); };
    _host = new ResizingOverlayHost(std::move(layout), container, _options.clampBounds, _window);
    _host->watch(_anchor);
    _host->setFocusPolicy(Qt::StrongFocus);
    _host->raise();
    _host->show();
    if (_picker && _picker->focusPolicy() != Qt::NoFocus)
        _picker->setFocus();
    else
        _host->setFocus();

    qApp->installEventFilter(this);
    auto *effect = new QGraphicsOpacityEffect(_host);
    _host->setGraphicsEffect(effect);
    animateTo(1.0);
}

std::optional<ClinicalOverlayLayout> ClinicalPopup::defaultLayout() const
{
    if (!_anchor || !_window || !_anchor->isVisible() || _anchor->width() <= 0 || _anchor->height() <= 0)
        return std::nullopt;
    const QRectF anchor(_anchor->mapTo(_window, QPointF(0, 0)), QSizeF(_anchor->size()));
    const auto call = [](const auto &fn) { return fn ? fn() : std::nullopt; };
    return ClinicalOverlayLayout::besideLeftColumn(anchor, call(_options.contentAreaBounds),
                                                   call(_options.leftColumnRightEdge), QSizeF(_window->size()),
                                                   call(_options.contentAreaRightEdge), true);
}

void ClinicalPopup::animateTo(double end)
{
    const double start = _animation ? _animation->currentValue().toDouble() : 0.0;
    if (_animation) {
        _animation->stop();
        _animation->deleteLater();
    }
    _animation = new QVariantAnimation(this);
    _animation->setStartValue(start);
    _animation->setEndValue(end);
    _animation->setDuration(int(kTransitionMs * std::abs(end - start)));
    _animation->setEasingCurve(end > start ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (!_host)
            return;
        const double t = v.toDouble();
        const QRectF r = _host->hostRect();
        const QPointF pivot(r.left() + (_alignment.x() + 1) / 2 * r.width(),
                            r.top() + (_alignment.y() + 1) / 2 * r.height());
        _host->setTransition(t, pivot);
        if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(_host->graphicsEffect()))
            effect->setOpacity(t);
    });
    connect(_animation, &QVariantAnimation::finished, this, [this, end] {
        if (end >= 1.0) {
            if (_host)
                _host->setGraphicsEffect(nullptr); // painting through the effect costs; done with it
            mount();
            Q_EMIT opened();
        } else {
            finish();
        }
    });
    _animation->start();
}

void ClinicalPopup::mount()
{
    if (_mounted)
        return;
    _mounted = true;
    if (_picker)
        _stack->setCurrentWidget(_picker);
}

void ClinicalPopup::commitAndClose()
{
    if (_closing)
        return;
    _closing = true;
    if (_commit)
        _commit();
    if (!_mounted)
        mount(); // closing before the picker mounted still shows it leaving
    if (_host && !_host->graphicsEffect())
        _host->setGraphicsEffect(new QGraphicsOpacityEffect(_host));
    animateTo(0.0);
}

void ClinicalPopup::close()
{
    if (_closing)
        return;
    _closing = true;
    animateTo(0.0);
}

void ClinicalPopup::finish()
{
    if (_finished)
        return;
    _finished = true;
    qApp->removeEventFilter(this);
    if (_host) {
        _host->hide();
        _host->deleteLater();
    }
    Q_EMIT dismissed();
    if (auto done = std::move(_onDismissed))
        done();
    deleteLater();
}

bool ClinicalPopup::contains(const QWidget *w) const { return _host && w && (w == _host || _host->isAncestorOf(w)); }

bool ClinicalPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (!_host || _finished)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto *w = qobject_cast<QWidget *>(watched);
        // Only presses in our own window count: menus and dialogs opened by the picker are
        // windows of their own.
        // The anchor is left to its owner, which toggles the popup on its own click.
        const bool onAnchor = _anchor && w && (w == _anchor || _anchor->isAncestorOf(w));
        if (w && w->window() == _window && !contains(w) && !onAnchor && !_closing) {
            if (_options.onOutsidePress)
                _options.onOutsidePress();
            commitAndClose();
        }
        return false; // the press goes on to the widget under the pointer
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && contains(w)) {
            commitAndClose();
            return true;
        }
    }
    return false;
}

} // namespace orvanta
