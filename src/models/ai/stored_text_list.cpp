#include "models/ai/stored_text_list.h"

#include <QLocale>

namespace orvanta {

using hoardex::HoardexValue;
using Kind = hoardex::HoardexValue::Kind;

QString storedTextForm(const HoardexValue &v)
{
    switch (v.kind()) {
    case Kind::String:
        return v.toString();
    case Kind::Int:
        return QString::number(v.toInt());
    case Kind::Double:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case Kind::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Null:
        return QStringLiteral("null");
    case Kind::DateTime:
    case Kind::DateTimeWithoutTZ:
        return v.toDateTime().toString(Qt::ISODateWithMs);
    default:
        return v.typeName();
    }
}

QStringList storedTextList(const RecordFields &fields, FieldIndex index)
{
    if (!fields.has(index))
        return {};
    const HoardexValue &v = fields.value(index);
    if (v.kind() == Kind::StringList)
        return v.toStringList();
    if (v.kind() != Kind::List)
        return *fields.optTextList(index);  // raises the reader's type error for this field
    QStringList out;
    for (const HoardexValue &item : v.toList().items)
        out.append(storedTextForm(item));
    return out;
}

} // namespace orvanta
