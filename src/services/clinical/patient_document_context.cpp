#include "services/clinical/patient_document_context.h"

#include <initializer_list>

namespace orvanta::patient_document_context {

namespace {

QString textOf(const QVariantMap &e, const QString &key) { return e.value(key).toString().trimmed(); }

QString valueWithUnit(const QVariantMap &e, const QString &key)
{
    const QString value = textOf(e, key);
    if (value.isEmpty())
        return value;
    const QString unit = textOf(e, key + QStringLiteral("Unit"));
    return unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
}

// Keys that qualify a reading rather than hold one ("bpArm", "pulseRhythm", "temperatureUnit").
bool isQualifier(const QString &lowerKey)
{
    for (const char *suffix : {"unit", "arm", "position", "rhythm"})
        if (lowerKey.endsWith(QLatin1String(suffix)))
            return true;
    return false;
}

// The first entry whose key holds a fragment and whose value is a number or a short text.
QString scan(const QVariantMap &e, std::initializer_list<const char *> fragments, const QString &unit = {})
{
    for (auto it = e.cbegin(); it != e.cend(); ++it) {
        const QString key = it.key().toLower();
        if (isQualifier(key))
            continue;
        const bool named = std::any_of(fragments.begin(), fragments.end(),
                                       [&key](const char *f) { return key.contains(QLatin1String(f)); });
        if (!named)
            continue;
        const QString value = it.value().toString().trimmed();
        bool number = false;
        value.toDouble(&number);
        if (value.isEmpty() || (!number && value.size() > 24))
            continue;
        return unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
    }
    return {};
}

} // namespace

QMap<QString, QString> extractVitals(const ClinicalData &clinical)
{
    const QVariant inner = clinical.examinationData.value_or(ClinicalEntry{}).value(QStringLiteral("examination"));
    if (inner.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap e = inner.toMap();
    QMap<QString, QString> out;
    const auto put = [&out](const char *key, const QString &value) {
        if (!value.isEmpty())
            out.insert(QLatin1String(key), value);
    };
    put("weight", valueWithUnit(e, QStringLiteral("weight")));
    put("height", valueWithUnit(e, QStringLiteral("height")));
    // The examination editor keeps the two halves apart; half a pressure on a certificate is wrong.
    const QString systolic = textOf(e, QStringLiteral("bpSystolic"));
    const QString diastolic = textOf(e, QStringLiteral("bpDiastolic"));
    put("bp",
        !systolic.isEmpty() && !diastolic.isEmpty() ? systolic + QLatin1Char('/') + diastolic
                                                    : scan(e, {"bp", "blood pressure", "systolic"}));
    put("pulse", scan(e, {"pulse", "heart rate"}, QStringLiteral("bpm")));
    put("temp", scan(e, {"temp"}));
    put("spo2", scan(e, {"spo2", "oxygen saturation", "oxygensaturation"}, QStringLiteral("%")));
    put("rr", scan(e, {"resp"}, QStringLiteral("/min")));
    return out;
}

} // namespace orvanta::patient_document_context
