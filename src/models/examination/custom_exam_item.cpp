#include "models/examination/custom_exam_item.h"

namespace orvanta {

QString CustomExamItem::displayLabel() const
{
    const QString n = note.trimmed();
    return n.isEmpty() ? name.trimmed() : name.trimmed() + QStringLiteral(" (") + n + QLatin1Char(')');
}

} // namespace orvanta
