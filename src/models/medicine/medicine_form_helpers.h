#pragma once
// Small text helpers of the medicine line editor.

#include <QString>

namespace orvanta {

class MedicineFormHelpers
{
public:
    // Every ASCII digit replaced by the Bangla digit of the same value
    // ("০" to "৯"); all other characters stay. Never fails.
    static QString convertToBanglaNumber(const QString &text);
    // The name trimmed, then stripped of its leading dosage-form words ("Tab.", "Eye Drops",
    // "cap." ...), each followed by a blank, for as long as one leads; compared with case.
    static QString stripFormPrefix(const QString &name);
};

} // namespace orvanta
