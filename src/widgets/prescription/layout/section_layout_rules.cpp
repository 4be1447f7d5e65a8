#include "widgets/prescription/layout/section_layout_rules.h"

#include "widgets/prescription/layout/template2_section_id.h"

#include <QSet>

#include <algorithm>

namespace orvanta::section_layout {

namespace {

QStringList unique(const QStringList &order, const QSet<QString> &exclude)
{
    QStringList out;
    QSet<QString> seen = exclude;
    for (const QString &key : order) {
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out.append(key);
    }
    return out;
}

} // namespace

QStringList activeLeftOrder(const QStringList &order) { return unique(order, {}); }

QStringList activeRightOrder(const QStringList &order, const QStringList &activeLeft)
{
    return unique(order, QSet<QString>(activeLeft.begin(), activeLeft.end()));
}

SignaturePlacement signaturePlacementFromName(const QString &name)
{
    if (name == QLatin1String("left"))
        return SignaturePlacement::left;
    if (name == QLatin1String("both"))
        return SignaturePlacement::both;
    return SignaturePlacement::right;
}

QStringList visibleTemplate2Keys(const QStringList &order, const ColumnFilter &f)
{
    QStringList out;
    for (const QString &key : order) {
        if (!f.layoutEditing && !f.visibility.value(key, true))
            continue;
        if (key == QLatin1String("comorbidities") && !f.comorbiditiesStandalone)
            continue;
        if (key == QLatin1String("signature")) {
            const bool allowed = f.signature == SignaturePlacement::both
                || (f.isLeft ? f.signature == SignaturePlacement::left : f.signature == SignaturePlacement::right);
            if (!allowed)
                continue;
        }
        if (!template2::fromStyleKey(key))
            continue;
        out.append(key);
    }
    return out;
}

MoveButtons moveButtons(int position, int count, int column)
{
    return {column == 1, position > 0, position >= 0 && position < count - 1, column == 0};
}

MoveButtons classicRightColumnMoveButtons(int position, int count)
{
    MoveButtons b = moveButtons(position, count, 1);
    b.toLeft = true;
    b.toRight = false;
    return b;
}

} // namespace orvanta::section_layout
