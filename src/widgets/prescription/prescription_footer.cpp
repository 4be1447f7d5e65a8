#include "widgets/prescription/prescription_footer.h"

#include "theme/app_tokens.h"
#include "widgets/prescription/layout/paper_tokens.h"
#include "widgets/prescription/layout/workspace_geometry.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace orvanta {

namespace {
constexpr int kLineTop = 28;
constexpr int kLineWidth = 160;
} // namespace

PrescriptionFooter::PrescriptionFooter(const QString &name, const QString &subtitle, Qt::Alignment alignment,
                                       QWidget *parent)
    : QWidget(parent), _alignment(alignment & Qt::AlignHorizontal_Mask)
{
    setObjectName(QStringLiteral("prescriptionFooter"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, kLineTop + 1 + 6, 0, 0);
    column->setSpacing(2);
    _name = new QLabel(this);
    _name->setObjectName(QStringLiteral("signatureName"));
    // The theme's ink, not a fixed navy: the name must read on a dark card too.
    const AppTokens t = layoutTokens(parent);
    _name->setStyleSheet(
        QStringLiteral("color:%1;font-size:13px;font-weight:700;background:transparent;").arg(t.ink.name()));
    _subtitle = new QLabel(this);
    _subtitle->setObjectName(QStringLiteral("signatureSubtitle"));
    _subtitle->setStyleSheet(
        QStringLiteral("color:%1;font-size:11px;background:transparent;").arg(t.inkMuted.name()));
    _subtitle->setWordWrap(true);
    for (QLabel *l : {_name, _subtitle}) {
        l->setAlignment(_alignment | Qt::AlignVCenter);
        column->addWidget(l, 0, _alignment);
    }
    setTexts(name, subtitle);
}

void PrescriptionFooter::setTexts(const QString &name, const QString &subtitle)
{
    _name->setText(name.trimmed());
    _subtitle->setText(subtitle);
    _subtitle->setVisible(!subtitle.isEmpty());
    setVisible(!name.trimmed().isEmpty());
}

QList<QRectF> PrescriptionFooter::dashes(double width)
{
    QList<QRectF> out;
    const int count = workspace_geometry::signatureDashCount(width);
    for (int i = 0; i < count; ++i)
        out.append(QRectF(i * 8, 0, 5, 1));
    return out;
}

QRect PrescriptionFooter::lineRect() const
{
    const int w = std::min(kLineWidth, width());
    const int x = _alignment & Qt::AlignLeft ? 0 : width() - w;
    return QRect(x, kLineTop, w, 1);
}

void PrescriptionFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect line = lineRect();
    for (const QRectF &dash : dashes(line.width()))
        p.fillRect(dash.translated(line.topLeft()), QColor(0xFF94A3B8));
}

} // namespace orvanta
