#pragma once
// Patient names: English names are title-cased with fixed honorifics (Md, Mst, Mrs, Mr, Dr);
// names holding Bangla are left exactly as typed.

#include "utils/text_editing_value.h"

#include <QString>

namespace orvanta {

class PatientNameFormatter
{
public:
    // Words split at single blanks (runs of blanks survive); empty or Bangla names unchanged.
    static QString format(const QString &name);
};

// Applies PatientNameFormatter while the name is typed, keeping the caret where it was
// relative to the end of the edit.
class PatientNameInputFormatter
{
public:
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue, const TextEditingValue &newValue) const;
};

} // namespace orvanta
