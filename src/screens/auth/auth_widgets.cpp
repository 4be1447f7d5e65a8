#include "screens/auth/auth_widgets.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace orvanta::authui {

QString css(const QColor &c)
{
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 3);
}

QLabel *glyphLabel(const QString &glyph, int pixelSize, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(glyph, parent);
    QFont font(QStringLiteral("Material Icons"));
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(pixelSize + 4, pixelSize + 4);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; border: none; }").arg(css(color)));
    return label;
}

QIcon glyphIcon(const QString &glyph, int pixelSize, const QColor &color)
{
    const qreal dpr = 2.0; // crisp on high-density screens, scaled down elsewhere
    QPixmap pixmap(QSize(pixelSize, pixelSize) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QFont font(QStringLiteral("Material Icons"));
    font.setPixelSize(pixelSize);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, glyph);
    p.end();
    return QIcon(pixmap);
}

void showPage(QStackedWidget *stack, int index)
{
    for (int i = 0; i < stack->count(); ++i) {
        QWidget *page = stack->widget(i);
        page->setSizePolicy(QSizePolicy::Preferred, i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    stack->setCurrentIndex(index);
    stack->updateGeometry();
}

BusySpinner::BusySpinner(int diameter, const QColor &color, QWidget *parent)
    : QWidget(parent), _diameter(diameter), _color(color), _timer(new QTimer(this))
{
    setObjectName(QStringLiteral("busySpinner"));
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TranslucentBackground);
    _timer->setInterval(16);
    connect(_timer, &QTimer::timeout, this, [this] {
        _angle = (_angle + 8) % 360;
        update();
    });
}

QSize BusySpinner::sizeHint() const { return {_diameter, _diameter}; }

void BusySpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    _timer->start();
}

void BusySpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    _timer->stop();
}

void BusySpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = std::max<qreal>(2.0, _diameter / 10.0);
    const QRectF r = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    QPen pen(_color, stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawArc(r, -_angle * 16, 270 * 16);
}

QrCodeView::QrCodeView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("qrCodeView"));
}

void QrCodeView::setPayload(const QString &payload)
{
    _payload = payload;
    _modules.clear();
    _size = 0;
    if (!payload.isEmpty()) {
        const QByteArray utf8 = payload.toUtf8();
        std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
            QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
        if (code) {
            _size = code->width;
            _modules.resize(_size * _size);
            for (int i = 0; i < _size * _size; ++i)
                _modules[i] = char(code->data[i] & 1);
        }
    }
    update();
}

void QrCodeView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (_size == 0)
        return;
    const int total = _size + 4; // two modules of quiet zone on each side
    const int side = std::min(width(), height());
    const int module = std::max(1, side / total);
    const int drawn = module * total;
    const int x0 = (width() - drawn) / 2 + 2 * module;
    const int y0 = (height() - drawn) / 2 + 2 * module;
    for (int y = 0; y < _size; ++y)
        for (int x = 0; x < _size; ++x)
            if (_modules[y * _size + x])
                p.fillRect(x0 + x * module, y0 + y * module, module, module, Qt::black);
}

QWidget *showMessageBar(QWidget *context, const QString &title, const QString &detail, const QColor &background,
                        int durationMs, const QString &objectName)
{
    QWidget *host = context ? context->window() : nullptr;
    if (!host)
        return nullptr;
    auto *bar = new QWidget(host);
    bar->setObjectName(objectName);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border-radius: 8px; } "
                                      "QLabel { color: #FFFFFF; background: transparent; }")
                           .arg(objectName, css(background)));
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(2);
    auto *titleLabel = new QLabel(title, bar);
    titleLabel->setObjectName(objectName + QStringLiteral("Title"));
    titleLabel->setWordWrap(true);
    // Messages carry the backend's and the system's words: never markup.
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600;"));
    column->addWidget(titleLabel);
    if (!detail.isEmpty()) {
        auto *detailLabel = new QLabel(detail, bar);
        detailLabel->setObjectName(objectName + QStringLiteral("Detail"));
        detailLabel->setWordWrap(true);
        detailLabel->setTextFormat(Qt::PlainText);
        detailLabel->setStyleSheet(QStringLiteral("font-size: 12px;"));
        column->addWidget(detailLabel);
    }
    const int width = std::min(560, std::max(200, host->width() - 32));
    bar->setFixedWidth(width);
    bar->adjustSize();
    bar->move((host->width() - width) / 2, host->height() - bar->height() - 16);
    bar->show();
    bar->raise();
    QTimer::singleShot(durationMs, bar, &QObject::deleteLater);
    return bar;
}

} // namespace orvanta::authui
