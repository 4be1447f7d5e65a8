#include "widgets/medicine/dose_text_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

constexpr double kNaturalCap = 420;

// Words of plain text; a word after a blank may start a new line.
void appendWords(QList<DoseTextLabel::Piece> &out, const QString &text)
{
    const QStringList words = text.split(QLatin1Char(' '));
    for (int i = 0; i < words.size(); ++i) {
        if (!words.at(i).isEmpty())
            out.append({{words.at(i), QString(), QString()}, i > 0});
    }
}

} // namespace

DoseTextLabel::DoseTextLabel(const QString &text, const QFont &font, const QColor &color, int maxLines, QWidget *parent)
    : QWidget(parent), _text(text), _font(font), _color(color), _maxLines(std::max(1, maxLines)), _pieces(pieces(text))
{
    setObjectName(QStringLiteral("doseTextLabel"));
    setToolTip(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    for (const Piece &p : std::as_const(_pieces))
        _widths.append(DoseFractionPainter::size(p.face, _font).width());
    _space = QFontMetricsF(_font).horizontalAdvance(QLatin1Char(' '));
}

QList<DoseTextLabel::Piece> DoseTextLabel::pieces(const QString &text)
{
    static const QRegularExpression kFraction(
        QStringLiteral("(?<![০-৯0-9/])(?:([০-৯0-9]+) )?([০-৯0-9]+)/([০-৯0-9]+)(?![০-৯0-9/])"));
    QList<Piece> out;
    qsizetype at = 0;
    for (auto it = kFraction.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString before = text.mid(at, m.capturedStart() - at);
        appendWords(out, before);
        // Glued to what precedes it ("+১/২") unless a blank stands between.
        out.append({{m.captured(1), m.captured(2), m.captured(3)}, before.endsWith(QLatin1Char(' '))});
        at = m.capturedEnd();
    }
    appendWords(out, text.mid(at));
    if (!out.isEmpty())
        out.first().spaceBefore = false;
    return out;
}

double DoseTextLabel::lineHeight() const
{
    double h = QFontMetricsF(_font).height();
    for (const Piece &p : _pieces)
        h = std::max(h, DoseFractionPainter::size(p.face, _font).height());
    return std::ceil(h);
}

QList<DoseTextLabel::Placed> DoseTextLabel::place(double width, bool *elided) const
{
    QList<Placed> out;
    *elided = false;
    double x = 0;
    int line = 0;
    for (int i = 0; i < _pieces.size(); ++i) {
        const double gap = (_pieces.at(i).spaceBefore && x > 0) ? _space : 0;
        if (x > 0 && x + gap + _widths.at(i) > width && _pieces.at(i).spaceBefore) {
            if (line + 1 >= _maxLines) {
                *elided = true;
                return out;
            }
            ++line;
            x = 0;
            out.append({i, 0, line});
            x = _widths.at(i);
            continue;
        }
        out.append({i, x + gap, line});
        x += gap + _widths.at(i);
    }
    return out;
}

QSize DoseTextLabel::sizeHint() const
{
    double natural = 0;
    for (int i = 0; i < _pieces.size(); ++i)
        natural += _widths.at(i) + ((_pieces.at(i).spaceBefore && i > 0) ? _space : 0);
    const int width = int(std::ceil(std::min(natural, kNaturalCap))) + 2;
    return {width, heightForWidth(width)};
}

QSize DoseTextLabel::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    return {std::min(hint.width(), 120), int(lineHeight())};
}

int DoseTextLabel::heightForWidth(int width) const
{
    bool elided = false;
    const QList<Placed> placed = place(width, &elided);
    const int lines = placed.isEmpty() ? 1 : placed.last().line + 1;
    return int(lineHeight()) * lines;
}

void DoseTextLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    bool elided = false;
    const QList<Placed> placed = place(width(), &elided);
    const double h = lineHeight();
    for (const Placed &at : placed) {
        const QRectF cell(at.x, at.line * h, _widths.at(at.piece) + 1, h);
        DoseFractionPainter::paint(p, cell, _pieces.at(at.piece).face, _font, _color, Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (elided && !placed.isEmpty()) {
        const Placed &last = placed.last();
        const QRectF dots(last.x + _widths.at(last.piece), last.line * h, _space * 3, h);
        p.setFont(_font);
        p.setPen(_color);
        p.drawText(dots, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("…"));
    }
}

} // namespace orvanta
