#pragma once
// How a picker lays out its items: a wrapping flow (view mode 0) or a grid of 1, 2 or 3 equal
// columns whose last row is padded with empty cells, so the columns stay aligned. And the two
// strips that tell the doctor a picker shows only his own list.

#include <QString>
#include <QWidget>

#include <functional>

namespace orvanta {

class PopupItemsLayout
{
public:
    // 0 (flow) for mode 0, else 1, 2 or 3 columns.
    static int columnsFor(int viewMode);
    // The items laid out in a new widget; null for a grid without items.
    static QWidget *build(int viewMode, const QList<QWidget *> &items, int spacing, int runSpacing);

    // "1 more match outside your list", "7 more matches outside your list"; empty below 1.
    static QString widenText(int count);
    // "My list · 5 of 40".
    static QString browseCaption(int shown, int total);
};

} // namespace orvanta
