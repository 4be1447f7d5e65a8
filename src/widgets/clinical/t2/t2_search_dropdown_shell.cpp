#include "widgets/clinical/t2/t2_search_dropdown_shell.h"

#include "widgets/clinical/t2/t2_tap_region.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QVBoxLayout>

namespace orvanta {

namespace {
constexpr int kRadius = 12;
}

T2SearchDropdownShell::T2SearchDropdownShell(int width, const QString &groupId, QWidget *child, QWidget *parent)
    : QFrame(parent), _child(child)
{
    setObjectName(QStringLiteral("t2SearchDropdownShell"));
    setFixedWidth(width);
    T2TapRegion::join(this, groupId);
    auto *column = new QVBoxLayout(this);
    // Inset by the corner so square children stay inside the rounded panel.
    column->setContentsMargins(0, kRadius / 2, 0, kRadius / 2);
    if (child)
        column->addWidget(child);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(0, 0, 0, 138));
    setGraphicsEffect(shadow);
    hide();
}

void T2SearchDropdownShell::follow(QWidget *capsule)
{
    if (_capsule)
        for (QWidget *w = _capsule; w && w != parentWidget(); w = w->parentWidget())
            w->removeEventFilter(this);
    _capsule = capsule;
    for (QWidget *w = capsule; w && w != parentWidget(); w = w->parentWidget())
        w->installEventFilter(this);
    reposition();
}

void T2SearchDropdownShell::setOpen(bool open)
{
    _open = open;
    reposition();
}

void T2SearchDropdownShell::reposition()
{
    QWidget *host = parentWidget();
    if (!_open || !_capsule || !host || !_capsule->isVisible()) {
        hide();
        return;
    }
    adjustSize();
    move(host->mapFromGlobal(_capsule->mapToGlobal(QPoint(0, _capsule->height() + kGap))));
    show();
    raise();
}

bool T2SearchDropdownShell::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        reposition();
        break;
    default:
        break;
    }
    return false;
}

void T2SearchDropdownShell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(rect(), kRadius, kRadius);
}

} // namespace orvanta
