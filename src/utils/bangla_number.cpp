#include "utils/bangla_number.h"

#include <QRegularExpression>

#include <cmath>

namespace orvanta {

namespace {

constexpr char16_t kBanglaZero = u'\u09E6';
constexpr char16_t kBanglaNine = u'\u09EF';

} // namespace

QString BanglaNumber::toAsciiDigits(const QString &text)
{
    QString out = text;
    for (QChar &ch : out) {
        const char16_t u = ch.unicode();
        if (u >= kBanglaZero && u <= kBanglaNine)
            ch = QChar(static_cast<char16_t>(u'0' + (u - kBanglaZero)));
    }
    return out;
}

QString BanglaNumber::toBanglaDigits(const QString &text)
{
    QString out = text;
    for (QChar &ch : out) {
        const char16_t u = ch.unicode();
        if (u >= u'0' && u <= u'9')
            ch = QChar(static_cast<char16_t>(kBanglaZero + (u - u'0')));
    }
    return out;
}

std::optional<int> BanglaNumber::readInt(const QString &text)
{
    static const QRegularExpression kWhole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString ascii = toAsciiDigits(text.trimmed());
    if (!kWhole.match(ascii).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = ascii.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> BanglaNumber::readDecimal(const QString &text)
{
    // No exponents or hex: a dose is typed as digits with at most one decimal point.
    static const QRegularExpression kDecimal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString ascii = toAsciiDigits(text.trimmed());
    if (!kDecimal.match(ascii).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = ascii.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace orvanta
