#include "widgets/clinical/popup_items_layout.h"

#include "widgets/text_input/flow_layout.h"

#include <QGridLayout>

#include <algorithm>

namespace orvanta {

int PopupItemsLayout::columnsFor(int viewMode) { return viewMode <= 0 ? 0 : std::min(viewMode, 3); }

QWidget *PopupItemsLayout::build(int viewMode, const QList<QWidget *> &items, int spacing, int runSpacing)
{
    const int columns = columnsFor(viewMode);
    if (columns < 1) {
        auto *w = new QWidget;
        auto *flow = new FlowLayout(w, spacing);
        Q_UNUSED(runSpacing); // the flow uses one spacing both ways
        for (QWidget *i : items)
            flow->addWidget(i);
        return w;
    }
    if (items.isEmpty())
        return nullptr;
    auto *w = new QWidget;
    auto *grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(spacing);
    grid->setVerticalSpacing(runSpacing);
    for (int i = 0; i < items.size(); ++i)
        grid->addWidget(items[i], i / columns, i % columns);
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1); // the empty cells of a short last row keep their share
    return w;
}

QString PopupItemsLayout::widenText(int count)
{
    if (count < 1)
        return {};
    return count == 1 ? QStringLiteral("1 more match outside your list")
                      : QString::number(count) + QStringLiteral(" more matches outside your list");
}

QString PopupItemsLayout::browseCaption(int shown, int total)
{
    return QStringLiteral("My list · %1 of %2").arg(shown).arg(total);
}

} // namespace orvanta
