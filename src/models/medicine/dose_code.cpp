#include "models/medicine/dose_code.h"

#include "models/medicine/schedules/base_schedule.h"
#include "utils/bangla_number.h"

#include <QStringList>

#include <cmath>

namespace orvanta {

namespace {

constexpr double kTolerance = 0.01;

QString digits(const QString &text, bool bangla)
{
    return bangla ? BanglaNumber::toBanglaDigits(text) : text;
}

QString halfLabel(qint64 whole, bool bangla)
{
    return digits(QString::number(whole), bangla) + (bangla ? QStringLiteral(" ১/২") : QStringLiteral(" 1/2"));
}

QList<DoseOption> buildOptions(bool bangla)
{
    const QString quarter = bangla ? QStringLiteral("১/৪") : QStringLiteral("1/4");
    const QString half = bangla ? QStringLiteral("১/২") : QStringLiteral("1/2");
    const QString threeQuarters = bangla ? QStringLiteral("৩/৪") : QStringLiteral("3/4");
    auto whole = [bangla](int n) { return DoseOption{digits(QString::number(n), bangla), double(n), n}; };

    QList<DoseOption> out{
        whole(0),
        {quarter, 0.25, -1},
        {half, 0.5, -2},
        {threeQuarters, 0.75, -3},
        whole(1),
        {halfLabel(1, bangla), 1.5, -4},
        whole(2),
        {halfLabel(2, bangla), 2.5, -5},
        whole(3),
        {halfLabel(3, bangla), 3.5, -6},
    };
    for (int n = 4; n <= 10; ++n) {
        out.append(whole(n));
        if (n < 10)
            out.append({halfLabel(n, bangla), n + 0.5, -(n + 16)});
    }
    for (int n = 11; n <= 100; ++n)
        out.append(whole(n));
    return out;
}

} // namespace

const QList<DoseOption> &DoseCode::readyOptions(bool bangla)
{
    static const QList<DoseOption> english = buildOptions(false);
    static const QList<DoseOption> banglaOptions = buildOptions(true);
    return bangla ? banglaOptions : english;
}

QString DoseCode::label(int code, bool bangla)
{
    if (code == kCustom)
        return QString();
    for (const DoseOption &o : readyOptions(bangla)) {
        if (o.code == code)
            return o.label;
    }
    if (code <= -20)
        return halfLabel(-static_cast<qint64>(code) - 16, bangla); // widened: -INT_MIN overflows
    return digits(QString::number(code), bangla);
}

int DoseCode::fromLabel(const QString &text, bool bangla)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    for (const DoseOption &o : readyOptions(bangla)) {
        if (o.label == trimmed)
            return o.code;
    }
    return kCustom;
}

std::optional<double> DoseCode::amount(int code)
{
    if (code >= 0)
        return code;
    switch (code) {
    case -1: return 0.25;
    case -2: return 0.5;
    case -3: return 0.75;
    case -4: return 1.5;
    case -5: return 2.5;
    case -6: return 3.5;
    default: break;
    }
    if (code <= -20)
        return static_cast<double>(-static_cast<qint64>(code) - 16) + 0.5;
    return std::nullopt;
}

std::optional<int> DoseCode::fromAmount(double value)
{
    if (!std::isfinite(value) || value < -kTolerance || value > 1e6)
        return std::nullopt;
    const double rounded = std::round(value);
    if (std::abs(value - rounded) < kTolerance)
        return static_cast<int>(rounded);
    const double whole = std::floor(value);
    const double fraction = value - whole;
    const int w = static_cast<int>(whole);
    if (w == 0) {
        if (std::abs(fraction - 0.25) <= kTolerance)
            return -1;
        if (std::abs(fraction - 0.75) <= kTolerance)
            return -3;
    }
    if (std::abs(fraction - 0.5) <= kTolerance) {
        switch (w) {
        case 0: return -2;
        case 1: return -4;
        case 2: return -5;
        case 3: return -6;
        default: return -(w + 16);
        }
    }
    return std::nullopt;
}

std::optional<int> DoseCode::fromInsulinText(const QString &text)
{
    const std::optional<double> value = BanglaNumber::readDecimal(text);
    if (!value)
        return std::nullopt;
    return fromAmount(*value);
}

const QStringList &DoseCode::insulinDoseOptions()
{
    static const QStringList list = [] {
        QStringList out{QStringLiteral("0"), QStringLiteral("0.25"), QStringLiteral("0.5"), QStringLiteral("0.75"),
                        QStringLiteral("1")};
        for (int halves = 3; halves <= 19; ++halves)
            out.append(halves % 2 == 0 ? QString::number(halves / 2) : QString::number(halves / 2) + QStringLiteral(".5"));
        for (int n = 10; n <= 35; ++n)
            out.append(QString::number(n));
        return out;
    }();
    return list;
}

QString DoseCode::insulinLabel(int code, bool english)
{
    const double value = amount(code).value_or(0);
    if (!english)
        return amount(code) ? BaseSchedule::scheduleValueToDisplay(code) : QStringLiteral("০");
    return QString::number(value, 'g', 10);
}

QString DoseCode::formatBanglaLabel(const QString &doseText)
{
    const QString t = doseText.trimmed();
    if (t == QLatin1String("0.25"))
        return QStringLiteral("¼");
    if (t == QLatin1String("0.5"))
        return QStringLiteral("½");
    if (t == QLatin1String("0.75"))
        return QStringLiteral("¾");
    if (t.endsWith(QLatin1String(".5")))
        return BanglaNumber::toBanglaDigits(t.left(t.size() - 2)) + QStringLiteral(" ½");
    if (const auto whole = BanglaNumber::readInt(t))
        return BanglaNumber::toBanglaDigits(QString::number(*whole));
    return BanglaNumber::toBanglaDigits(t);
}

} // namespace orvanta
