#include "widgets/clinical/t2/t2_soft_tab_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace orvanta {

T2SoftTabBar::T2SoftTabBar(const QList<Tab> &tabs, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("t2SoftTabBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(6);
    for (const Tab &t : tabs) {
        auto *b = new QPushButton(t.label, this);
        b->setFixedHeight(30);
        b->setCursor(Qt::PointingHandCursor);
        b->setProperty("selected", t.selected);
        b->setStyleSheet(t.selected
                             ? QStringLiteral("QPushButton{background:#DBEAFE;border:1px solid rgba(29,78,216,64);"
                                              "border-radius:8px;color:#1D4ED8;font-size:12px;font-weight:600;}")
                             : QStringLiteral("QPushButton{background:white;border:1px solid #E5E7EB;"
                                              "border-radius:8px;color:#374151;font-size:12px;font-weight:600;}"));
        auto onTap = t.onTap;
        connect(b, &QPushButton::clicked, this, [onTap] {
            if (onTap)
                onTap();
        });
        row->addWidget(b, 1);
        _tabs << b;
    }
}

void T2SoftTabBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0xFFE5E7EB));
    p.drawLine(0, height() - 1, width(), height() - 1);
}

} // namespace orvanta
