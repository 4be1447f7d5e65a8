#include "models/medicine/medicine_form_helpers.h"

namespace orvanta {

QString MedicineFormHelpers::convertToBanglaNumber(const QString &text)
{
    constexpr char16_t kBanglaZero = u'\u09E6';
    QString out = text;
    for (QChar &ch : out) {
        const char16_t u = ch.unicode();
        if (u >= u'0' && u <= u'9')
            ch = QChar(static_cast<char16_t>(kBanglaZero + (u - u'0')));
    }
    return out;
}

} // namespace orvanta
