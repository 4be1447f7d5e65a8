#include "widgets/dashboard/dashboard_charts.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace orvanta {

WeeklyBarChart::WeeklyBarChart(const std::array<int, 7> &values, const QStringList &labels, QWidget *parent)
    : QWidget(parent), _values(values), _labels(labels)
{
    setObjectName(QStringLiteral("weeklyBarChart"));
    setFixedHeight(200);
    setMinimumWidth(240);
}

int WeeklyBarChart::axisStep(int largest)
{
    if (largest <= 5)
        return 1;
    // About five grid lines: a step of 1, 2 or 5 times a power of ten.
    const double rough = largest / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= rough)
            return std::max(1, int(std::lround(m * power)));
    }
    return std::max(1, int(std::lround(10 * power)));
}

int WeeklyBarChart::axisMax(int largest)
{
    const int step = axisStep(largest);
    return (std::max(0, largest) / step + 1) * step;
}

void WeeklyBarChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int largest = *std::max_element(_values.begin(), _values.end());
    const int top = axisMax(largest);
    const int step = axisStep(largest);
    const QRectF plot(40, 6, width() - 44, height() - 6 - 22);

    QFont small = font();
    small.setPixelSize(11);
    p.setFont(small);
    for (int v = 0; v <= top; v += step) {
        const double y = plot.bottom() - plot.height() * v / top;
        p.setPen(QPen(QColor(0xF1F5F9), 1));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(QColor(0x64748B));
        p.drawText(QRectF(0, y - 8, 34, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
    }
    QFont labelFont = font();
    labelFont.setPixelSize(13);
    const double slot = plot.width() / 7;
    for (int i = 0; i < 7; ++i) {
        const double cx = plot.left() + slot * (i + 0.5);
        const double h = plot.height() * _values[i] / top;
        if (h > 0) {
            const QRectF bar(cx - 12, plot.bottom() - h, 24, h);
            QPainterPath path;
            const double r = std::min(4.0, h);
            path.moveTo(bar.bottomLeft());
            path.lineTo(bar.left(), bar.top() + r);
            path.quadTo(bar.topLeft(), QPointF(bar.left() + r, bar.top()));
            path.lineTo(bar.right() - r, bar.top());
            path.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + r));
            path.lineTo(bar.bottomRight());
            path.closeSubpath();
            p.fillPath(path, QColor(0x6366F1));
        }
        p.setFont(labelFont);
        p.setPen(QColor(0x64748B));
        p.drawText(QRectF(cx - slot / 2, plot.bottom() + 4, slot, 18), Qt::AlignHCenter | Qt::AlignTop, _labels.value(i));
    }
}

DonutChart::DonutChart(const QList<ChartDataItem> &slices, QWidget *parent) : QWidget(parent), _slices(slices)
{
    setObjectName(QStringLiteral("donutChart"));
    setFixedHeight(140);
    setMinimumWidth(140);
}

void DonutChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    double total = 0;
    for (const auto &s : _slices)
        total += s.value;
    if (total <= 0)
        return;
    const QPointF c = QRectF(rect()).center();
    const double hole = 35, thickness = 35;
    const double outer = std::min({hole + thickness, width() / 2.0 - 1, height() / 2.0 - 1});
    const double inner = std::min(hole, outer - 10);
    // A blank wedge of 2 points between slices, unless one slice fills the ring.
    const double gapDeg = _slices.size() > 1 ? 2.0 / ((inner + outer) / 2) * 180.0 / M_PI : 0;
    double start = 90;  // from the top, clockwise
    QFont f = font();
    f.setPixelSize(11);
    f.setBold(true);
    for (const auto &s : _slices) {
        const double span = 360.0 * s.value / total;
        const double a0 = start - gapDeg / 2, sweep = -(span - gapDeg);
        QPainterPath path;
        path.arcMoveTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), a0);
        path.arcTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), a0, sweep);
        path.arcTo(QRectF(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner), a0 + sweep, -sweep);
        path.closeSubpath();
        p.fillPath(path, s.color);
        const double mid = (start - span / 2) * M_PI / 180.0;
        const double r = (inner + outer) / 2;
        const QPointF at(c.x() + r * std::cos(mid), c.y() - r * std::sin(mid));
        if (span >= 18) {
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(QRectF(at.x() - 20, at.y() - 8, 40, 16), Qt::AlignCenter, QString::number(s.percentage) + QLatin1Char('%'));
        }
        start -= span;
    }
}

} // namespace orvanta
