#include "widgets/medicine/medicine_collapsed_view.h"

#include "theme/app_tokens.h"
#include "widgets/medicine/dose_text_label.h"
#include "widgets/medicine/medicine_card_parts.h"
#include "widgets/medicine/medicine_edit_fonts.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace orvanta {

namespace {

constexpr int kAdviceMaxWidth = 240;
constexpr int kScheduleMaxWidth = 420;
constexpr double kTextPoint = 10;

} // namespace

MedicineCollapsedView::MedicineCollapsedView(std::function<void()> onClick, QWidget *parent)
    : QWidget(parent), _onClick(std::move(onClick))
{
    setObjectName(QStringLiteral("collapsedSummary"));
    setCursor(Qt::PointingHandCursor);
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 2, 0, 2);
    _column->setSpacing(4);
}

void MedicineCollapsedView::show(const QList<QList<CollapsedPart>> &lines, const QString &cycleLine)
{
    if (_built && lines == _lines && cycleLine == _cycle)
        return;
    _lines = lines;
    _cycle = cycleLine;
    _built = true;
    rebuild();
}

QWidget *MedicineCollapsedView::partLabel(const CollapsedPart &part, QWidget *parent) const
{
    const AppTokens t = AppTokensX::tokens(this);
    if (part.id == QLatin1String("dosage")) {
        // Fractions stacked as on the card and in the dose box.
        auto *dose
            = new DoseTextLabel(part.text, MedicineEditFonts::fontForText(part.text, kTextPoint), t.ink, 2, parent);
        dose->setObjectName(QStringLiteral("collapsedPart"));
        dose->setProperty("field", part.id);
        dose->setAttribute(Qt::WA_TransparentForMouseEvents);
        return dose;
    }
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("collapsedPart"));
    label->setProperty("field", part.id);
    label->setText(part.text);
    label->setToolTip(part.text);
    if (part.id == QLatin1String("duration")) {
        // One bold line.
        label->setFont(MedicineEditFonts::fontForText(part.text, kTextPoint, QFont::Bold));
        label->setText(QFontMetrics(label->font()).elidedText(part.text, Qt::ElideRight, 200));
    } else {
        label->setWordWrap(true);
        label->setFont(MedicineEditFonts::fontForText(part.text, kTextPoint));
        const QFontMetrics metrics(label->font());
        // At most two lines; a short text keeps one line instead of wrapping in a narrow cell.
        label->setMaximumHeight(metrics.lineSpacing() * 2 + 2);
        const int widest = part.id == QLatin1String("advice") ? kAdviceMaxWidth : kScheduleMaxWidth;
        label->setMinimumWidth(std::min(metrics.horizontalAdvance(part.text) + 4, widest));
        if (part.id == QLatin1String("advice")) {
            label->setMaximumWidth(kAdviceMaxWidth);
            label->setStyleSheet(QStringLiteral("color:%1;").arg(t.inkMuted.name()));
        }
    }
    label->setAttribute(Qt::WA_TransparentForMouseEvents); // the row's click expands
    return label;
}

void MedicineCollapsedView::rebuild()
{
    // The rows take no clicks (the view does), so none can be running in them now.
    while (QLayoutItem *item = _column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppTokens t = AppTokensX::tokens(this);
    for (const QList<CollapsedPart> &parts : std::as_const(_lines)) {
        if (parts.isEmpty())
            continue;
        auto *row = new QWidget(this);
        row->setObjectName(QStringLiteral("collapsedRow"));
        row->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                // The leader fills the room between two parts, as on the card and on paper.
                auto *leader = new MedicineFieldLeader(nullptr, t.inkMuted, true, row);
                leader->setMinimumWidth(16);
                h->addWidget(leader, 1, Qt::AlignVCenter);
            }
            h->addWidget(partLabel(parts.at(i), row), 0, Qt::AlignVCenter);
        }
        if (parts.size() == 1)
            h->addStretch(1);
        _column->addWidget(row);
    }
    if (!_cycle.isEmpty()) {
        auto *cycle = new QLabel(_cycle, this);
        cycle->setObjectName(QStringLiteral("collapsedCycle"));
        cycle->setFont(MedicineEditFonts::fontForText(_cycle, kTextPoint));
        cycle->setAttribute(Qt::WA_TransparentForMouseEvents);
        _column->addWidget(cycle);
    }
}

QStringList MedicineCollapsedView::rowTexts() const
{
    QStringList out;
    for (const QList<CollapsedPart> &parts : _lines) {
        QStringList texts;
        for (const CollapsedPart &p : parts)
            texts.append(p.text);
        if (!texts.isEmpty())
            out.append(texts.join(QStringLiteral(" | ")));
    }
    if (!_cycle.isEmpty())
        out.append(_cycle);
    return out;
}

void MedicineCollapsedView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onClick)
        _onClick();
    QWidget::mouseReleaseEvent(event);
}

} // namespace orvanta
