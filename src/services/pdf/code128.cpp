#include "services/pdf/code128.h"

#include <array>

namespace orvanta {

namespace {

// Bar, space, bar, space, bar, space widths of each symbol value; the stop adds a final bar.
constexpr std::array<const char *, 107> kPatterns{
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211",  "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",  "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113",  "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113",  "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",  "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112",  "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112",  "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",  "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

} // namespace

QList<int> Code128::pattern(int value)
{
    QList<int> widths;
    if (value < 0 || value > kStop)
        return widths;
    for (const char *c = kPatterns.at(value); *c; ++c)
        widths.append(*c - '0');
    return widths;
}

std::optional<QList<int>> Code128::encode(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QList<int> values{kStartB};
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return std::nullopt;
        values.append(c.unicode() - 0x20);
    }
    int sum = kStartB;
    for (qsizetype i = 1; i < values.size(); ++i)
        sum += int(i) * values.at(i);
    values.append(sum % 103);
    values.append(kStop);
    QList<int> widths;
    for (int v : values)
        widths += pattern(v);
    return widths;
}

} // namespace orvanta
