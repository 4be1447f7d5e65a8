#include "services/clinical/patient_vitals_reading.h"

#include <QRegularExpression>
#include <cmath>
#include <QStringList>

namespace orvanta {

namespace {

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

struct Part
{
    std::optional<double> value;
    QString error;
};

Part readFeet(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d+)(?:\\.(\\d+))?$"));
    const auto m = shape.match(text);
    if (!m.hasMatch())
        return {std::nullopt, QStringLiteral("Height \"%1\" is not feet.inches (for example 5.10)").arg(text)};
    const int feet = m.captured(1).toInt();
    const int inches = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    if (inches > 11)
        return {std::nullopt,
                QStringLiteral("Height \"%1\": %2 inches is more than 11; write 5.10 for 5 ft 10 in")
                    .arg(text)
                    .arg(inches)};
    const double cm = (feet * 12 + inches) * 2.54;
    if (cm <= 0)
        return {std::nullopt, QStringLiteral("Height must be above 0")};
    return {cm, {}};
}

Part readHeight(const QString &raw, const QString &unit)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return {};
    if (unit == QLatin1String("ft"))
        return readFeet(text);
    const auto v = number(text);
    if (!v)
        return {std::nullopt, QStringLiteral("Height \"%1\" is not a number").arg(text)};
    if (*v <= 0)
        return {std::nullopt, QStringLiteral("Height must be above 0")};
    return {unit == QLatin1String("m") ? *v * 100 : *v, {}};
}

Part readWeight(const QString &raw, const QString &unit)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return {};
    const auto v = number(text);
    if (!v)
        return {std::nullopt, QStringLiteral("Weight \"%1\" is not a number").arg(text)};
    if (*v <= 0)
        return {std::nullopt, QStringLiteral("Weight must be above 0")};
    return {unit == QLatin1String("lbs") ? *v / PatientVitalsReading::kPoundsPerKilogram : *v, {}};
}

} // namespace

PatientVitalsReading PatientVitalsReading::read(const QString &height, const QString &heightUnit, const QString &weight,
                                                const QString &weightUnit)
{
    const Part h = readHeight(height, heightUnit.isEmpty() ? QStringLiteral("cm") : heightUnit);
    const Part w = readWeight(weight, weightUnit.isEmpty() ? QStringLiteral("kg") : weightUnit);
    PatientVitalsReading out;
    QStringList errors;
    if (!h.error.isEmpty())
        errors << h.error;
    if (!w.error.isEmpty())
        errors << w.error;
    if (!errors.isEmpty()) {
        out.error = errors.join(QStringLiteral("; "));
        return out; // neither value: a half-right pair is not written either
    }
    out.heightCm = h.value;
    out.weightKg = w.value;
    return out;
}

} // namespace orvanta
