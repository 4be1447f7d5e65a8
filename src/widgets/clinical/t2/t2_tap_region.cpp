#include "widgets/clinical/t2/t2_tap_region.h"

#include <QVariant>
#include <QWidget>

namespace orvanta::T2TapRegion {

namespace {
constexpr const char *kProperty = "t2TapGroup";
}

void join(QWidget *widget, const QString &groupId)
{
    if (widget)
        widget->setProperty(kProperty, groupId);
}

bool contains(const QWidget *widget, const QString &groupId)
{
    if (groupId.isEmpty())
        return false;
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w->property(kProperty).toString() == groupId)
            return true;
    return false;
}

} // namespace orvanta::T2TapRegion
