#pragma once
// Maps of the research records in the record store: text keys to any JSON-like value (vital
// signs, anthropometrics), to texts (investigation results) or to date-times (vaccination
// history), each written as a map value (tag 11) in the map's key order.

#include "models/record_adapter.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace orvanta::stored_maps {

hoardex::HoardexValue fromVariantMap(const QVariantMap &map);
hoardex::HoardexValue fromTextMap(const QMap<QString, QString> &map);
hoardex::HoardexValue fromDateTimeMap(const QMap<QString, QDateTime> &map);

// Required map fields: a missing field, a value that is not a map, a key that is not a text or
// a value of the wrong kind raises HoardexTypeError naming the record and the field.
QVariantMap variantMap(const RecordFields &fields, FieldIndex index, const QString &typeName);
QMap<QString, QString> textMap(const RecordFields &fields, FieldIndex index, const QString &typeName);
QMap<QString, QDateTime> dateTimeMap(const RecordFields &fields, FieldIndex index, const QString &typeName);

} // namespace orvanta::stored_maps
