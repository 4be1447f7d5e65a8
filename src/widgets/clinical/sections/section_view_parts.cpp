#include "widgets/clinical/sections/section_view_parts.h"

#include "utils/json_text_form.h"
#include "widgets/common/material_glyph.h"
#include "widgets/text_input/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

QString SectionViewParts::text(const ClinicalEntry &e, const char *key)
{
    return lenient::textOrEmpty(e.value(QLatin1String(key)));
}

QWidget *SectionViewParts::column(QVBoxLayout **layout, int spacing)
{
    auto *w = new QWidget;
    *layout = new QVBoxLayout(w);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return w;
}

QWidget *SectionViewParts::chip(const QString &label, const QColor &accent, std::function<void()> onTap,
                                std::function<void()> onRemove)
{
    auto *pill = new QFrame;
    pill->setObjectName(QStringLiteral("clinicalChip"));
    pill->setMaximumWidth(220);
    QColor border = accent;
    border.setAlphaF(0.35f);
    pill->setStyleSheet(QStringLiteral("#clinicalChip{border:1px solid %1;border-radius:11px;background:palette(base);}"
                                       "#clinicalChip:hover{border-color:#EF4444;background:#FEF2F2;}")
                            .arg(border.name(QColor::HexArgb)));
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(8, 0, 2, 0);
    row->setSpacing(4);
    auto *dot = new QLabel(QStringLiteral("●"), pill);
    dot->setStyleSheet(QStringLiteral("color:%1;font-size:8px;").arg(accent.name()));
    auto *name = new QPushButton(label, pill);
    name->setObjectName(QStringLiteral("chipLabel"));
    name->setFlat(true);
    name->setCursor(Qt::PointingHandCursor);
    name->setStyleSheet(
        QStringLiteral("QPushButton{font-weight:700;font-size:12px;border:none;text-align:left;padding:0 2px;"
                       "min-height:0;background:transparent;color:palette(window-text);}"));
    QObject::connect(name, &QPushButton::clicked, pill, [onTap] {
        if (onTap)
            onTap();
    });
    auto *remove = new QToolButton(pill);
    remove->setObjectName(QStringLiteral("removeButton"));
    remove->setAutoRaise(true);
    remove->setIcon(MaterialGlyph::icon(QStringLiteral("close"), 12, QColor(0xFF9E9E9E)));
    QObject::connect(remove, &QToolButton::clicked, pill, [onRemove] { onRemove(); });
    row->addWidget(dot);
    row->addWidget(name, 1);
    row->addWidget(remove);
    return pill;
}

QWidget *SectionViewParts::flow(const QList<QWidget *> &items)
{
    auto *w = new QWidget;
    auto *layout = new FlowLayout(w, 4);
    for (QWidget *i : items)
        layout->addWidget(i);
    return w;
}

QWidget *SectionViewParts::railChip(const QString &glyph, const QString &label, bool empty, const QColor &accent,
                                    std::function<void()> onTap)
{
    auto *b = new QPushButton(MaterialGlyph::icon(glyph, 16, accent), label);
    b->setObjectName(QStringLiteral("railChip"));
    b->setCursor(Qt::PointingHandCursor);
    QColor border = accent;
    border.setAlphaF(0.35f);
    b->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:4px 8px;border:1px solid %1;border-radius:6px;"
                                    "background:palette(base);color:%2;}")
                         .arg(border.name(QColor::HexArgb),
                              empty ? QStringLiteral("#9E9E9E") : QStringLiteral("palette(window-text)")));
    QObject::connect(b, &QPushButton::clicked, b, [onTap] { onTap(); });
    return b;
}

QStringList SectionViewParts::noteLines(const QString &notes)
{
    QStringList out;
    for (const QString &l : notes.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            out << l;
    return out;
}

} // namespace orvanta
