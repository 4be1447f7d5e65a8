#include "widgets/clinical/clinical_detail_pane.h"

#include "widgets/common/material_glyph.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {
QString argb(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c.name(QColor::HexArgb);
}
} // namespace

QFrame *ClinicalDetailPane::pane(QWidget *child, const QColor &accent, bool template2)
{
    auto *f = new QFrame;
    f->setObjectName(QStringLiteral("clinicalDetailPane"));
    f->setStyleSheet(QStringLiteral("#clinicalDetailPane{background:%1;border-left:1px solid #C5CAD3;}")
                         .arg(template2 ? QStringLiteral("white") : argb(accent, 0.05)));
    auto *column = new QVBoxLayout(f);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(child);
    return f;
}

QFrame *ClinicalDetailPane::header(const QString &title, const QColor &accent, QWidget *trailing, bool template2)
{
    auto *f = new QFrame;
    f->setObjectName(QStringLiteral("clinicalDetailPaneHeader"));
    f->setStyleSheet(QStringLiteral("#clinicalDetailPaneHeader{background:%1;border-bottom:1px solid #C5CAD3;}")
                         .arg(template2 ? QStringLiteral("#F8FAFC") : argb(accent, 0.12)));
    auto *row = new QHBoxLayout(f);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    auto *label = new QLabel(title, f);
    label->setStyleSheet(
        QStringLiteral("font-size:11px;font-weight:800;letter-spacing:0.6px;color:%1;").arg(accent.name()));
    row->addWidget(label, 1);
    if (trailing)
        row->addWidget(trailing);
    return f;
}

QFrame *ClinicalDetailPane::card(QWidget *child, const QColor &accent)
{
    auto *f = new QFrame;
    f->setObjectName(QStringLiteral("clinicalDetailCard"));
    f->setStyleSheet(
        QStringLiteral("#clinicalDetailCard{background:white;border:1px solid #C5CAD3;border-radius:8px;%1}")
            .arg(accent.isValid() ? QStringLiteral("border-top:3px solid %1;").arg(argb(accent, 0.85)) : QString()));
    auto *column = new QVBoxLayout(f);
    column->setContentsMargins(10, 8, 10, 8);
    column->addWidget(child);
    return f;
}

QLabel *ClinicalDetailPane::fieldLabel(const QString &label)
{
    auto *l = new QLabel(label);
    l->setStyleSheet(QStringLiteral("font-size:12px;font-weight:700;color:#334155;"));
    return l;
}

QPushButton *ClinicalDetailPane::removeButton(std::function<void()> onPressed)
{
    auto *b
        = new QPushButton(MaterialGlyph::icon(QStringLiteral("delete"), 16, QColor(0xFFB45309)), QObject::tr("Remove"));
    b->setObjectName(QStringLiteral("clinicalDetailRemoveButton"));
    b->setStyleSheet(QStringLiteral("QPushButton{color:#B45309;border:1px solid #E8C48A;border-radius:6px;padding:4px;"
                                    "background:transparent;}"));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QObject::connect(b, &QPushButton::clicked, b, [onPressed] {
        if (onPressed)
            onPressed();
    });
    return b;
}

QFrame *ClinicalDetailPane::split()
{
    auto *f = new QFrame;
    f->setObjectName(QStringLiteral("clinicalPaneSplit"));
    f->setFixedWidth(1);
    f->setStyleSheet(QStringLiteral("#clinicalPaneSplit{background:#C5CAD3;}"));
    return f;
}

} // namespace orvanta
