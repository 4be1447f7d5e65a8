#include "widgets/medicine/dose_fraction_painter.h"

#include "models/medicine/dose_code.h"
#include "utils/bangla_number.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace orvanta {

namespace {

// The numerator and denominator are set this much smaller than the whole part.
constexpr double kFractionScale = 0.78;
constexpr double kBarGap = 1.0;

QFont fractionFont(const QFont &font)
{
    QFont f = font;
    if (font.pointSizeF() > 0)
        f.setPointSizeF(font.pointSizeF() * kFractionScale);
    else
        f.setPixelSize(std::max(6, int(font.pixelSize() * kFractionScale)));
    return f;
}

struct Layout
{
    double wholeWidth = 0;
    double fractionWidth = 0;
    double gap = 0;
    double height = 0;
};

Layout layoutOf(const DoseFractionPainter::Face &face, const QFont &font)
{
    const QFontMetricsF whole(font);
    Layout l;
    l.wholeWidth = face.whole.isEmpty() ? 0 : whole.horizontalAdvance(face.whole);
    if (!face.isFraction()) {
        l.height = whole.height();
        return l;
    }
    const QFontMetricsF small(fractionFont(font));
    l.fractionWidth = std::max(small.horizontalAdvance(face.numerator), small.horizontalAdvance(face.denominator)) + 2;
    l.gap = face.whole.isEmpty() ? 0 : whole.horizontalAdvance(QLatin1Char(' ')) * 0.4;
    l.height = std::max(whole.height(), 2 * small.height() + 2 * kBarGap + 1);
    return l;
}

} // namespace

DoseFractionPainter::Face DoseFractionPainter::faceOf(int code, bool bangla)
{
    const QString one = bangla ? QStringLiteral("১") : QStringLiteral("1");
    const QString two = bangla ? QStringLiteral("২") : QStringLiteral("2");
    const QString three = bangla ? QStringLiteral("৩") : QStringLiteral("3");
    const QString four = bangla ? QStringLiteral("৪") : QStringLiteral("4");
    switch (code) {
    case -1: return {QString(), one, four};
    case -2: return {QString(), one, two};
    case -3: return {QString(), three, four};
    case -4: return {one, one, two};
    case -5: return {two, one, two};
    case -6: return {three, one, two};
    default: break;
    }
    if (code <= -20) {
        const QString whole = QString::number(-static_cast<qint64>(code) - 16);
        return {bangla ? BanglaNumber::toBanglaDigits(whole) : whole, one, two};
    }
    return {DoseCode::label(code, bangla), QString(), QString()};
}

DoseFractionPainter::Face DoseFractionPainter::parse(const QString &text)
{
    static const QRegularExpression kMixed(QStringLiteral("^\\s*(?:(\\S+)\\s+)?(\\S+)/(\\S+)\\s*$"));
    const QRegularExpressionMatch m = kMixed.match(text);
    if (!m.hasMatch())
        return {text, QString(), QString()};
    return {m.captured(1), m.captured(2), m.captured(3)};
}

QSizeF DoseFractionPainter::size(const Face &face, const QFont &font)
{
    const Layout l = layoutOf(face, font);
    return {l.wholeWidth + l.gap + l.fractionWidth, l.height};
}

void DoseFractionPainter::paint(QPainter &painter, const QRectF &rect, const Face &face, const QFont &font,
                                const QColor &color, Qt::Alignment alignment)
{
    const Layout l = layoutOf(face, font);
    const double width = l.wholeWidth + l.gap + l.fractionWidth;
    double x = rect.left();
    if (alignment & Qt::AlignHCenter)
        x = rect.center().x() - width / 2;
    else if (alignment & Qt::AlignRight)
        x = rect.right() - width;
    const double midY = rect.center().y();

    painter.save();
    painter.setPen(color);
    painter.setFont(font);
    if (!face.whole.isEmpty()) {
        const QFontMetricsF fm(font);
        const double baseline = midY + (fm.ascent() - fm.descent()) / 2;
        painter.drawText(QPointF(x, baseline), face.whole);
    }
    if (face.isFraction()) {
        const QFont small = fractionFont(font);
        const QFontMetricsF fm(small);
        painter.setFont(small);
        const double left = x + l.wholeWidth + l.gap;
        const double barY = midY;
        auto centred = [&](const QString &t) { return left + (l.fractionWidth - fm.horizontalAdvance(t)) / 2; };
        painter.drawText(QPointF(centred(face.numerator), barY - kBarGap - fm.descent()), face.numerator);
        painter.drawText(QPointF(centred(face.denominator), barY + kBarGap + fm.ascent()), face.denominator);
        QPen bar(color);
        bar.setWidthF(std::max(1.0, small.pointSizeF() / 12));
        painter.setPen(bar);
        painter.drawLine(QPointF(left, barY), QPointF(left + l.fractionWidth, barY));
    }
    painter.restore();
}

} // namespace orvanta
