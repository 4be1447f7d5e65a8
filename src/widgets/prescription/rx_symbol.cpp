#include "widgets/prescription/rx_symbol.h"

#include "utils/asset_bundle.h"
#include "utils/font_registry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace orvanta {

namespace {

// The drawing at `side` pixels, every painted pixel in `color`.
QImage tinted(const QString &svgText, int side, const QColor &color)
{
    QSvgRenderer svg(svgText.toUtf8());
    if (!svg.isValid() || side <= 0)
        return {};
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    svg.render(&p, QRectF(0, 0, side, side));
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), color);
    return image;
}

} // namespace

RxSymbol::RxSymbol(double size, const QColor &color, bool withComma, QWidget *parent, const QString &assetFolder)
    : QWidget(parent), _size(size), _color(color), _comma(withComma)
{
    setObjectName(QStringLiteral("rxSymbol"));
    const QString folder = assetFolder.isEmpty() ? AssetBundle::root() : assetFolder;
    if (const auto text = AssetBundle::loadString(folder, QString::fromLatin1(kAsset)))
        _picture = tinted(*text, static_cast<int>(std::lround(1.3 * _size)), _color);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont RxSymbol::textFont(double size)
{
    QFont f(FontRegistry::openFamily(QStringLiteral("LibreBaskerville")));
    f.setStyleHint(QFont::Serif);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    f.setWeight(QFont::ExtraBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    return f;
}

QSize RxSymbol::sizeHint() const
{
    const QFontMetricsF m(textFont(_size));
    const QString text = usesDrawing() ? QString() : QStringLiteral("Rx");
    double w = usesDrawing() ? _picture.width() : m.horizontalAdvance(text);
    if (_comma)
        w += m.horizontalAdvance(QLatin1Char(','));
    const double h = std::max(usesDrawing() ? double(_picture.height()) : 0.0, m.height());
    return QSizeF(std::ceil(w) + 1, std::ceil(h)).toSize();
}

void RxSymbol::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = textFont(_size);
    p.setFont(font);
    p.setPen(_color);
    const QFontMetricsF m(font);
    double x = 0;
    if (usesDrawing()) {
        p.drawImage(QPointF(0, (height() - _picture.height()) / 2.0), _picture);
        x = _picture.width();
    } else {
        p.drawText(QPointF(0, (height() + m.ascent() - m.descent()) / 2.0), QStringLiteral("Rx"));
        x = m.horizontalAdvance(QStringLiteral("Rx"));
    }
    if (_comma)
        p.drawText(QPointF(x, (height() + m.ascent() - m.descent()) / 2.0 + 0.25 * _size), QStringLiteral(","));
}

} // namespace orvanta
