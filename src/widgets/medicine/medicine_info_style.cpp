#include "widgets/medicine/medicine_info_style.h"

#include "widgets/common/material_glyph.h"

#include <QLabel>
#include <QPushButton>

namespace orvanta::medicine_info_style {

namespace {
QString css(const QColor &c, int alpha = 255)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}
} // namespace

QString chip(bool selected)
{
    return selected ? QStringLiteral("QPushButton{background:#1E293B;color:white;border:1px solid #1E293B;"
                                     "border-radius:14px;padding:5px 14px;font-weight:600;}")
                    : QStringLiteral("QPushButton{background:white;color:#1E293B;border:1px solid #CBD5E1;"
                                     "border-radius:14px;padding:5px 14px;font-weight:600;}"
                                     "QPushButton:hover{background:#F1F5F9;}");
}

QString rowFrame(bool accented)
{
    return QStringLiteral("QFrame{background:white;border:%1px solid %2;border-radius:8px;}"
                          "QLabel{border:none;background:transparent;}")
        .arg(accented ? 2 : 1)
        .arg(accented ? css(QColor(kAccent)) : QStringLiteral("#E2E8F0"));
}

QLabel *sectionLabel(const QString &text, QWidget *parent, const QColor &color)
{
    auto *l = new QLabel(text.toUpper(), parent);
    l->setStyleSheet(QStringLiteral("color:%1;font-size:10px;font-weight:700;letter-spacing:0.8px;").arg(css(color)));
    return l;
}

QLabel *stamp(const QString &text, QWidget *parent)
{
    const QColor a(kAccent);
    auto *l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("stampBadge"));
    l->setStyleSheet(QStringLiteral("color:%1;background:%2;border:1px solid %3;border-radius:5px;padding:1px 5px;"
                                    "font-size:9px;font-weight:700;")
                         .arg(css(a), css(a, 18), css(a, 115)));
    return l;
}

QLabel *badge(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color:#334155;background:#F1F5F9;border-radius:5px;padding:1px 6px;font-size:11px;"));
    return l;
}

QPushButton *textButton(const QColor &color, const QString &label, QWidget *parent)
{
    auto *b = new QPushButton(label, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;border:1px solid %2;border-radius:8px;"
                                    "padding:4px 10px;font-weight:600;}")
                         .arg(css(color), css(color, 102)));
    return b;
}

QPushButton *iconButton(const QString &glyph, const QString &tooltip, const QColor &color, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setIcon(MaterialGlyph::icon(glyph, 18, color));
    b->setToolTip(tooltip);
    b->setFixedSize(32, 32);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:1px solid #E2E8F0;border-radius:8px;}"));
    return b;
}

} // namespace orvanta::medicine_info_style
