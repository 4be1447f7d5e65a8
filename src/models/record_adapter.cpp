#include "models/record_adapter.h"

#include <QTimeZone>

namespace orvanta {

using hoardex::HoardexTypeError;
using hoardex::HoardexValue;
using Kind = hoardex::HoardexValue::Kind;

RecordFields RecordFields::read(hoardex::BinaryReader &reader, const QString &typeName)
{
    RecordFields fields;
    fields._typeName = typeName;
    const int count = reader.readByte();
    for (int i = 0; i < count; ++i) {
        const int index = reader.readByte();
        fields._values[size_t(index)] = reader.read();
    }
    return fields;
}

void RecordFields::skip(hoardex::BinaryReader &reader)
{
    const int count = reader.readByte();
    for (int i = 0; i < count; ++i) {
        reader.readByte();
        reader.skipValue();
    }
}

void RecordFields::fail(int index, const char *kind) const
{
    throw HoardexTypeError(QStringLiteral("%1: field %2 must be %3, found %4")
                               .arg(_typeName)
                               .arg(index)
                               .arg(QString::fromLatin1(kind), _values[size_t(index)].typeName()));
}

void RecordFields::requirePresent(int index, const char *kind) const
{
    if (_values[size_t(index)].isNull())
        fail(index, kind);
}

QString RecordFields::text(FieldIndex index) const
{
    requirePresent(index.value(), "String");
    return *optText(index);
}

qint64 RecordFields::integer(FieldIndex index) const
{
    requirePresent(index.value(), "int");
    return *optInteger(index);
}

double RecordFields::number(FieldIndex index) const
{
    requirePresent(index.value(), "double");
    return *optNumber(index);
}

bool RecordFields::boolean(FieldIndex index) const
{
    requirePresent(index.value(), "bool");
    return *optBool(index);
}

QDateTime RecordFields::dateTime(FieldIndex index) const
{
    requirePresent(index.value(), "DateTime");
    return *optDateTime(index);
}

QStringList RecordFields::textList(FieldIndex index) const
{
    requirePresent(index.value(), "List<String>");
    return *optTextList(index);
}

std::optional<QString> RecordFields::optText(FieldIndex index) const
{
    const HoardexValue &v = value(index);
    if (v.isNull())
        return std::nullopt;
    if (v.kind() != Kind::String)
        fail(index.value(), "String");
    return v.toString();
}

std::optional<qint64> RecordFields::optInteger(FieldIndex index) const
{
    const HoardexValue &v = value(index);
    if (v.isNull())
        return std::nullopt;
    if (v.kind() != Kind::Int)
        fail(index.value(), "int");
    return v.toInt();
}

std::optional<double> RecordFields::optNumber(FieldIndex index) const
{
    const HoardexValue &v = value(index);
    if (v.isNull())
        return std::nullopt;
    // An integer is a number too: a double field holding a whole value may come back as tag 1
    // from older writers.
    if (v.kind() != Kind::Double && v.kind() != Kind::Int)
        fail(index.value(), "double");
    return v.toDouble();
}

std::optional<bool> RecordFields::optBool(FieldIndex index) const
{
    const HoardexValue &v = value(index);
    if (v.isNull())
        return std::nullopt;
    if (v.kind() != Kind::Bool)
        fail(index.value(), "bool");
    return v.toBool();
}

std::optional<QDateTime> RecordFields::optDateTime(FieldIndex index) const
{
    const HoardexValue &v = value(index);
    if (v.isNull())
        return std::nullopt;
    if (v.kind() != Kind::DateTime && v.kind() != Kind::DateTimeWithoutTZ)
        fail(index.value(), "DateTime");
    // The engine reads a UTC time as one in the UTC zone, which it would write back as a local
    // time; keep it plain UTC so a record read and saved again stores the same bytes.
    const QDateTime dt = v.toDateTime();
    if (dt.timeSpec() == Qt::TimeZone && dt.timeZone() == QTimeZone::utc())
        return dt.toUTC();
    return dt;
}

std::optional<QStringList> RecordFields::optTextList(FieldIndex index) const
{
    const HoardexValue &v = value(index);
    if (v.isNull())
        return std::nullopt;
    if (v.kind() == Kind::StringList)
        return v.toStringList();
    if (v.kind() != Kind::List)
        fail(index.value(), "List<String>");
    QStringList out;
    for (const HoardexValue &item : v.toList().items) {
        if (item.kind() != Kind::String)
            fail(index.value(), "List<String>");
        out.append(item.toString());
    }
    return out;
}

void RecordFieldWriter::textList(FieldIndex index, const std::optional<QStringList> &list)
{
    if (!list) {
        field(index, HoardexValue());
        return;
    }
    QStringList clean;
    clean.reserve(list->size());
    for (const QString &s : *list)
        clean.append(s.isNull() ? QStringLiteral("") : s);
    field(index, HoardexValue(clean));
}

} // namespace orvanta
