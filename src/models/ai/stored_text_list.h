#pragma once
// Lenient reading of a stored list of texts, for records whose older entries may hold other
// values in such a list: each item is taken in its text form instead of failing the entry.

#include "models/record_adapter.h"

#include <QStringList>

namespace orvanta {

// The text form of one stored value: a text as it is, numbers in decimal, booleans as
// "true"/"false", null as "null", date-times in ISO 8601.
QString storedTextForm(const hoardex::HoardexValue &value);

// The list under `index`: missing gives an empty list; a list of any values gives the text
// form of each item; a value that is not a list raises HoardexTypeError.
QStringList storedTextList(const RecordFields &fields, FieldIndex index);

} // namespace orvanta
