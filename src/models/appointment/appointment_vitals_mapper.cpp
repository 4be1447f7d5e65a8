#include "models/appointment/appointment_vitals_mapper.h"

#include "models/json_reading.h"
#include "utils/json_text_form.h"

#include <QJsonArray>

#include <cmath>

namespace orvanta {

namespace {

QJsonValue readInteger(const QJsonValue &v)
{
    if (const auto n = lenient::asInteger(v))
        return double(*n);
    if (const auto d = lenient::asNumber(v))
        return std::trunc(*d);
    return QJsonValue(QJsonValue::Null);
}

// A measurement {"value", "unit"} in the wanted unit; null when unreadable.
std::optional<QJsonValue> measurement(const QJsonValue &source, double (*toUnit)(double, const QString &))
{
    if (!source.isObject())
        return std::nullopt;
    const QJsonObject m = source.toObject();
    const QJsonValue value = m.value(QLatin1String("value"));
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    const auto number = lenient::asNumber(value);
    if (!number)
        return QJsonValue(QJsonValue::Null);
    return QJsonValue(toUnit(*number, lenient::textForm(m.value(QLatin1String("unit"))).value_or(QString())));
}

double toCentimetres(double v, const QString &unit)
{
    if (unit == QLatin1String("ft"))
        return v * 30.48;
    if (unit == QLatin1String("m"))
        return v * 100;
    return v;
}

double toKilograms(double v, const QString &unit)
{
    return unit == QLatin1String("lbs") ? v * 0.453592 : v;
}

} // namespace

std::optional<QJsonObject> AppointmentVitalsMapper::parseVitalsExamination(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

QJsonObject AppointmentVitalsMapper::flattenVitalsFields(const QJsonObject &examination)
{
    QJsonObject flat;
    const QJsonValue primary = examination.value(QLatin1String("primary_vitals"));
    if (primary.isObject() && primary.toObject().contains(QLatin1String("pulse")))
        flat.insert(QStringLiteral("pulse"), readInteger(primary.toObject().value(QLatin1String("pulse"))));

    const QJsonValue bp = examination.value(QLatin1String("blood_pressure"));
    if (bp.isArray() && !bp.toArray().isEmpty() && bp.toArray().first().isObject()) {
        const QJsonObject first = bp.toArray().first().toObject();
        if (first.contains(QLatin1String("systolic")))
            flat.insert(QStringLiteral("blood_pressure_systolic"), readInteger(first.value(QLatin1String("systolic"))));
        if (first.contains(QLatin1String("diastolic")))
            flat.insert(QStringLiteral("blood_pressure_diastolic"), readInteger(first.value(QLatin1String("diastolic"))));
        if (first.contains(QLatin1String("position")))
            flat.insert(QStringLiteral("bp_position"),
                        json::toJson(lenient::textForm(first.value(QLatin1String("position")))));
        if (first.contains(QLatin1String("arm")))
            flat.insert(QStringLiteral("bp_arm"), json::toJson(lenient::textForm(first.value(QLatin1String("arm")))));
    }

    const QJsonValue anthro = examination.value(QLatin1String("anthropometrics"));
    if (anthro.isObject()) {
        const QJsonObject a = anthro.toObject();
        if (const auto h = measurement(a.value(QLatin1String("height")), &toCentimetres))
            flat.insert(QStringLiteral("height"), *h);
        if (const auto w = measurement(a.value(QLatin1String("weight")), &toKilograms))
            flat.insert(QStringLiteral("weight"), *w);
    }
    return flat;
}

} // namespace orvanta
