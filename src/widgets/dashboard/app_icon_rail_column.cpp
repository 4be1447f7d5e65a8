#include "widgets/dashboard/app_icon_rail_column.h"

#include "theme/app_tokens.h"
#include "theme/rx_mono.h"

#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace orvanta {

namespace {

// The inner shade along the bordered side; it lets every pointer event through.
class RailShade : public QWidget
{
public:
    RailShade(AppIconRailEdge edge, QWidget *parent) : QWidget(parent), _edge(edge)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("appIconRailShade"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Transparent away from the border, darkest at it.
        const bool right = _edge == AppIconRailEdge::end;
        QLinearGradient g(right ? QPointF(0, 0) : QPointF(width(), 0), right ? QPointF(width(), 0) : QPointF(0, 0));
        g.setColorAt(0, Qt::transparent);
        g.setColorAt(1, QColor::fromRgba(0x0D000000));
        p.fillRect(rect(), g);
    }

private:
    AppIconRailEdge _edge;
};

} // namespace

AppIconRailColumn::AppIconRailColumn(AppIconRailEdge edge, QWidget *parent) : QFrame(parent), _edge(edge)
{
    setObjectName(QStringLiteral("appIconRailColumn"));
    setFixedWidth(kWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto *outer = new QVBoxLayout(this);
    // The border pixel stays clear of the list.
    outer->setContentsMargins(edge == AppIconRailEdge::start ? 1 : 0, 0, edge == AppIconRailEdge::end ? 1 : 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    _list = new QWidget;
    _list->setObjectName(QStringLiteral("appIconRailList"));
    _layout = new QVBoxLayout(_list);
    _layout->setContentsMargins(0, 8, 0, 8);
    _layout->setSpacing(0);
    _layout->addStretch();
    _scroll->setWidget(_list);
    outer->addWidget(_scroll);
    _shade = new RailShade(edge, this);
    _shade->raise();
}

void AppIconRailColumn::setChildren(const QList<QWidget *> &children)
{
    clearChildren();
    for (QWidget *c : children)
        addChild(c);
}

void AppIconRailColumn::addChild(QWidget *child)
{
    _layout->insertWidget(_layout->count() - 1, child);
    _children << child;
}

void AppIconRailColumn::clearChildren()
{
    // Later, not now: the button being tapped may be the one that asked for the new rail.
    for (QWidget *c : std::as_const(_children)) {
        c->hide();
        _layout->removeWidget(c);
        c->setParent(nullptr);
        c->deleteLater();
    }
    _children.clear();
}

void AppIconRailColumn::setUiScale(double scale)
{
    _scale = scale;
    setFixedWidth(int(std::lround(kWidth * scale)));
    const int margin = int(std::lround(8 * scale));
    _layout->setContentsMargins(0, margin, 0, margin);
}

QColor AppIconRailColumn::backgroundColor() const
{
    const AppTokens t = AppTokensX::tokens(this);
    if (t.brightness == Brightness::dark)
        return t.surface;
    if (RxMono::of(this).enabled())
        return t.background;
    return QColor::fromRgb(0xFFF5F4F1);
}

QColor AppIconRailColumn::borderColor() const { return AppTokensX::tokens(this).border; }

QWidget *AppIconRailColumn::divider(const QColor &color, int horizontalSpacing, int verticalSpacing)
{
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("appIconRailDivider"));
    auto *l = new QVBoxLayout(holder);
    l->setContentsMargins(horizontalSpacing, verticalSpacing, horizontalSpacing, verticalSpacing);
    auto *line = new QFrame(holder);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(color.name(QColor::HexArgb)));
    l->addWidget(line);
    return holder;
}

void AppIconRailColumn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), backgroundColor());
    p.setPen(QPen(borderColor(), 1));
    const int x = _edge == AppIconRailEdge::end ? width() - 1 : 0;
    p.drawLine(x, 0, x, height());
}

void AppIconRailColumn::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const int x = _edge == AppIconRailEdge::end ? width() - 1 - kShadeWidth : 1;
    _shade->setGeometry(x, 0, kShadeWidth, height());
    _shade->raise();
}

} // namespace orvanta
