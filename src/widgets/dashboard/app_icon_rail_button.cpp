#include "widgets/dashboard/app_icon_rail_button.h"

#include "theme/app_tokens.h"
#include "theme/rx_mono.h"

#include <QDateTime>
#include <QEasingCurve>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

constexpr int kIconSize = 34;

// Soft shadow: a few widening rounded rectangles of falling opacity.
void paintShadow(QPainter &p, const QRectF &box, double radius, const QColor &color, double blur, double spread,
                 double dy)
{
    if (color.alpha() == 0 || blur <= 0)
        return;
    const int steps = std::max(2, int(blur / 2));
    for (int i = steps; i >= 1; --i) {
        const double grow = spread + blur * i / steps / 2.0;
        QColor c = color;
        c.setAlphaF(color.alphaF() / steps);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(box.adjusted(-grow, -grow + dy, grow, grow + dy), radius + grow, radius + grow);
    }
}

} // namespace

AppIconRailButton::AppIconRailButton(Spec spec, QWidget *parent) : AppIconRailButton(std::move(spec), {}, parent) {}

AppIconRailButton::AppIconRailButton(Spec spec, std::function<qint64()> clock, QWidget *parent)
    : QAbstractButton(parent), _spec(std::move(spec)), _clock(std::move(clock))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setToolTip(_spec.title);
    setCheckable(false);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applySize();
    connect(this, &QAbstractButton::clicked, this, [this] { _handleTap(); });
    if (_spec.glow)
        _startGlow();
}

AppIconRailButton::~AppIconRailButton() = default;

QSize AppIconRailButton::sizeHint() const
{
    return QSize(int(std::lround(px(56))), int(std::lround(px(kBoxHeight + 8))));
}

void AppIconRailButton::applySize() { setFixedHeight(int(std::lround(px(kBoxHeight + 8)))); }

void AppIconRailButton::setSpec(Spec spec)
{
    const bool glowWas = _spec.glow;
    const bool resized = !qFuzzyCompare(spec.scale, _spec.scale);
    _spec = std::move(spec);
    setToolTip(_spec.title);
    if (resized)
        applySize();
    if (_spec.glow && !glowWas)
        _startGlow();
    else if (!_spec.glow && glowWas)
        _stopGlow();
    update();
}

void AppIconRailButton::setSelected(bool selected)
{
    if (_spec.selected == selected)
        return;
    _spec.selected = selected;
    update();
}

void AppIconRailButton::_handleTap()
{
    const qint64 now = _clock ? _clock() : QDateTime::currentMSecsSinceEpoch();
    const qint64 previous = _lastTapMs;
    _lastTapMs = now;
    if (now - previous < kDoubleTapMs && _spec.onDoubleTap) {
        _spec.onDoubleTap();
        return;
    }
    if (_spec.onTap)
        _spec.onTap();
}

void AppIconRailButton::_startGlow()
{
    if (!_pulse) {
        _pulse = new QVariantAnimation(this);
        _pulse->setStartValue(0.0);
        _pulse->setEndValue(1.0);
        _pulse->setDuration(kPulseMs);
        _pulse->setEasingCurve(QEasingCurve::InOutCubic);
        // Back and forth without end: each run flips the direction of the next.
        connect(_pulse, &QVariantAnimation::finished, this, [this] {
            if (!_spec.glow)
                return;
            _pulse->setDirection(_pulse->direction() == QAbstractAnimation::Forward ? QAbstractAnimation::Backward
                                                                                    : QAbstractAnimation::Forward);
            _pulse->start();
        });
        connect(_pulse, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    _pulse->setDirection(QAbstractAnimation::Forward);
    _pulse->start();
}

void AppIconRailButton::_stopGlow()
{
    if (!_pulse)
        return;
    _pulse->stop();
    _pulse->setDirection(QAbstractAnimation::Forward);
    _pulse->setCurrentTime(0);
    update();
}

bool AppIconRailButton::isPulsing() const { return _pulse && _pulse->state() == QAbstractAnimation::Running; }

double AppIconRailButton::pulseValue() const
{
    if (!_spec.glow || !_pulse)
        return 0.0;
    return _pulse->currentValue().toDouble();
}

QColor AppIconRailButton::mapped(const QColor &c) const { return RxMono::of(this).map(c); }

QColor AppIconRailButton::idleColor() const
{
    if (!_spec.mutedIdle)
        return mapped(_spec.accentColor);
    const bool dark = AppTokensX::brightnessOf(this) == Brightness::dark;
    return mapped(QColor::fromRgb(dark ? 0xFF94A3B8 : 0xFF64748B));
}

QColor AppIconRailButton::fillColor() const
{
    if (_spec.selected)
        return mapped(_spec.accentColor);
    return withAlpha(idleColor(), _hovered ? 0.18 : 0.10);
}

QColor AppIconRailButton::borderColor() const
{
    if (_spec.selected)
        return mapped(_spec.accentColor);
    return withAlpha(idleColor(), _hovered ? 0.50 : 0.32);
}

QColor AppIconRailButton::foregroundColor() const { return _spec.selected ? QColor(Qt::white) : idleColor(); }

QString AppIconRailButton::contentKind() const
{
    if (!_spec.assetIcon.isEmpty())
        return QStringLiteral("asset");
    if (!_spec.customIcon.isEmpty())
        return QStringLiteral("text");
    return QStringLiteral("glyph");
}

void AppIconRailButton::enterEvent(QEnterEvent *event)
{
    _hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AppIconRailButton::leaveEvent(QEvent *event)
{
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void AppIconRailButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double boxHeight = px(kBoxHeight);
    const double inset = px(kInset);
    const double radius = px(8);
    const QRectF box(inset, (height() - boxHeight) / 2.0, width() - 2 * inset, boxHeight);
    const QColor accent = mapped(_spec.accentColor);
    const double t = pulseValue();

    if (_spec.glow) {
        QColor glow = mapped(_spec.glowColor.value_or(_spec.accentColor));
        glow.setAlphaF(std::clamp(0.35 + 0.45 * t, 0.0, 1.0));
        paintShadow(p, box, radius, glow, px(8 + 12 * t), px(1 + 2.5 * t), 0);
    }
    const bool lit = _spec.selected;
    paintShadow(p, box, radius, withAlpha(accent, lit ? 0.22 : 0.10), px(lit ? 6 : 3), 0, px(1));
    paintShadow(p, box, radius, QColor::fromRgba(0x08000000), px(2), 0, px(1));

    p.setBrush(fillColor());
    p.setPen(QPen(borderColor(), 1));
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    const QColor fg = foregroundColor();
    const QString kind = contentKind();
    if (kind == QLatin1String("asset")) {
        const int side = int(std::lround(px(kIconSize)));
        QImage img(QSize(side, side) * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(devicePixelRatioF());
        img.fill(Qt::transparent);
        {
            QPainter ip(&img);
            QSvgRenderer svg(_spec.assetIcon);
            if (svg.isValid())
                svg.render(&ip, QRectF(0, 0, side, side));
            ip.setCompositionMode(QPainter::CompositionMode_SourceIn);
            ip.fillRect(QRectF(0, 0, side, side), fg);
        }
        p.drawImage(QPointF(box.center().x() - side / 2.0, box.center().y() - side / 2.0), img);
    } else if (kind == QLatin1String("text")) {
        QFont f = font();
        f.setPixelSize(std::max(1, int(std::lround(px(18)))));
        f.setBold(true);
        p.setFont(f);
        p.setPen(fg);
        p.drawText(box, Qt::AlignCenter, _spec.customIcon);
    } else {
        QFont f(QStringLiteral("Material Icons"));
        f.setPixelSize(std::max(1, int(std::lround(px(kIconSize) * (1 + 0.08 * t)))));
        p.setFont(f);
        p.setPen(fg);
        p.drawText(box, Qt::AlignCenter, _spec.icon);
    }
}

} // namespace orvanta
