#pragma once
// Code 128 symbols (code set B: printable ASCII), as bar and space widths in modules.

#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

class Code128
{
public:
    // The widths of the whole symbol, bar first and alternating bar and space: start B, one
    // symbol per character, the check symbol and the stop pattern. Nothing for an empty text
    // or one holding a character outside U+0020..U+007E.
    static std::optional<QList<int>> encode(const QString &text);
    // The six widths of symbol value 0..105, or the seven of the stop (106).
    static QList<int> pattern(int value);
    static constexpr int kStartB = 104;
    static constexpr int kStop = 106;
};

} // namespace orvanta
