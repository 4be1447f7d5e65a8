// The examination side of AppointmentVitalsMapper: vitals taken at the desk turned into the
// prescription's examination data and its preview text.

#include "models/appointment/appointment_vitals_mapper.h"

#include "models/appointment/appointment.h"
#include "models/json_reading.h"
#include "utils/json_text_form.h"

#include <QJsonArray>
#include <QLocale>

namespace orvanta {

namespace {

bool present(const QJsonValue &v)
{
    return !v.isUndefined() && !v.isNull();
}

// The value and unit of {"value", "unit"}; only when it is a map with a present value.
void takeMeasurement(QVariantMap &out, const QJsonValue &source, const QString &key, const QString &unitKey,
                     const QString &defaultUnit)
{
    if (!source.isObject())
        return;
    const QJsonObject m = source.toObject();
    const QJsonValue value = m.value(QLatin1String("value"));
    if (!present(value))
        return;
    out.insert(key, lenient::textOrEmpty(value));
    const QJsonValue unit = m.value(QLatin1String("unit"));
    out.insert(unitKey, present(unit) ? lenient::textOrEmpty(unit) : defaultUnit);
}

void takeScalar(QVariantMap &out, const QJsonObject &from, const char *sourceKey, const QString &key)
{
    const QJsonValue v = from.value(QLatin1String(sourceKey));
    if (present(v))
        out.insert(key, lenient::textOrEmpty(v));
}

struct GeneralTag
{
    const char *source;
    const char *key;
};

// In the order the examination record and the preview list them.
constexpr GeneralTag kGeneralTags[] = {
    {"pallor", "pallorAnaemia"}, {"jaundice", "jaundice"},     {"cyanosis", "cyanosis"},
    {"clubbing", "clubbing"},    {"oedema", "cvOedema"},       {"lymph_nodes", "lymphNodes"},
    {"dehydration", "dehydration"}, {"koilonychia", "nailSigns"},
};

QVariantMap wrap(const QVariantMap &examination)
{
    if (examination.isEmpty())
        return {};
    return QVariantMap{{QStringLiteral("examination"), examination}};
}

// The shortest text that reads back the same number, with ".0" on a whole one: 170 -> "170.0".
QString realText(double v)
{
    QString s = QString::number(v, 'g', QLocale::FloatingPointShortest);
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')))
        s += QStringLiteral(".0");
    return s;
}

QString filledText(const QVariantMap &m, const char *key)
{
    const QVariant v = m.value(QLatin1String(key));
    if (!v.isValid() || v.isNull())
        return QString();
    return json::textForm(v);
}

QStringList listOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    if (v.typeId() != QMetaType::QVariantList)
        return {};
    QStringList out;
    for (const QVariant &item : v.toList())
        out.append(json::textForm(item));
    return out;
}

} // namespace

QVariantMap AppointmentVitalsMapper::toExaminationData(const QJsonObject &vitals)
{
    QVariantMap exam;
    const QJsonValue primary = vitals.value(QLatin1String("primary_vitals"));
    if (primary.isObject()) {
        const QJsonObject p = primary.toObject();
        takeMeasurement(exam, p.value(QLatin1String("temperature")), QStringLiteral("temperature"),
                        QStringLiteral("temperatureUnit"), QStringLiteral("C"));
        takeScalar(exam, p, "pulse", QStringLiteral("pulse"));
        takeScalar(exam, p, "respiratory_rate", QStringLiteral("respiratoryRate"));
        takeScalar(exam, p, "spo2", QStringLiteral("oxygenSaturation"));
    }

    const QJsonValue bp = vitals.value(QLatin1String("blood_pressure"));
    if (bp.isArray() && !bp.toArray().isEmpty() && bp.toArray().first().isObject()) {
        const QJsonObject first = bp.toArray().first().toObject();
        takeScalar(exam, first, "systolic", QStringLiteral("bpSystolic"));
        takeScalar(exam, first, "diastolic", QStringLiteral("bpDiastolic"));
        takeScalar(exam, first, "position", QStringLiteral("bpPosition"));
        takeScalar(exam, first, "arm", QStringLiteral("bpArm"));
    }

    const QJsonValue anthro = vitals.value(QLatin1String("anthropometrics"));
    if (anthro.isObject()) {
        const QJsonObject a = anthro.toObject();
        takeMeasurement(exam, a.value(QLatin1String("height")), QStringLiteral("height"),
                        QStringLiteral("heightUnit"), QStringLiteral("cm"));
        takeMeasurement(exam, a.value(QLatin1String("weight")), QStringLiteral("weight"),
                        QStringLiteral("weightUnit"), QStringLiteral("kg"));
        takeScalar(exam, a, "bmi", QStringLiteral("bmi"));
    }

    const QJsonValue general = vitals.value(QLatin1String("general_examination"));
    if (general.isObject()) {
        const QJsonObject g = general.toObject();
        for (const GeneralTag &tag : kGeneralTags) {
            const QJsonValue v = g.value(QLatin1String(tag.source));
            const QString trimmed = present(v) ? lenient::textOrEmpty(v).trimmed() : QString();
            if (!trimmed.isEmpty())
                exam.insert(QLatin1String(tag.key), QStringList{trimmed});
        }
        const QJsonValue notes = g.value(QLatin1String("notes"));
        if (present(notes) && !lenient::textOrEmpty(notes).trimmed().isEmpty())
            exam.insert(QStringLiteral("generalExamNotes"), lenient::textOrEmpty(notes));
    }
    return wrap(exam);
}

QVariantMap AppointmentVitalsMapper::toExaminationDataFromAppointment(const Appointment &a)
{
    if (a.vitalsExamination && !a.vitalsExamination->isEmpty())
        return toExaminationData(*a.vitalsExamination);

    QVariantMap exam;
    if (a.pulse)
        exam.insert(QStringLiteral("pulse"), QString::number(*a.pulse));
    if (a.height) {
        exam.insert(QStringLiteral("height"), realText(*a.height));
        exam.insert(QStringLiteral("heightUnit"), QStringLiteral("cm"));
    }
    if (a.weight) {
        exam.insert(QStringLiteral("weight"), realText(*a.weight));
        exam.insert(QStringLiteral("weightUnit"), QStringLiteral("kg"));
    }
    if (a.bloodPressureSystolic)
        exam.insert(QStringLiteral("bpSystolic"), QString::number(*a.bloodPressureSystolic));
    if (a.bloodPressureDiastolic)
        exam.insert(QStringLiteral("bpDiastolic"), QString::number(*a.bloodPressureDiastolic));
    if (a.bpPosition)
        exam.insert(QStringLiteral("bpPosition"), *a.bpPosition);
    if (a.bpArm)
        exam.insert(QStringLiteral("bpArm"), *a.bpArm);
    return wrap(exam);
}

QString AppointmentVitalsMapper::buildVitalsPreview(const QVariantMap &e)
{
    QStringList lines;
    auto orDefault = [&e](const char *key, const QString &fallback) {
        const QString t = filledText(e, key);
        return t.isEmpty() ? fallback : t;
    };

    if (const QString t = filledText(e, "temperature"); !t.isEmpty())
        lines.append(QStringLiteral("Temperature: ") + t + QStringLiteral("°") + orDefault("temperatureUnit", QStringLiteral("C")));
    if (const QString t = filledText(e, "pulse"); !t.isEmpty())
        lines.append(QStringLiteral("Pulse: ") + t + QStringLiteral(" bpm"));
    if (const QString t = filledText(e, "respiratoryRate"); !t.isEmpty())
        lines.append(QStringLiteral("Respiratory rate: ") + t + QStringLiteral("/min"));
    if (const QString t = filledText(e, "oxygenSaturation"); !t.isEmpty())
        lines.append(QStringLiteral("SpO₂: ") + t + QStringLiteral("%"));

    const QString systolic = filledText(e, "bpSystolic");
    const QString diastolic = filledText(e, "bpDiastolic");
    if (!systolic.isEmpty() || !diastolic.isEmpty()) {
        const QString dash = QStringLiteral("—");
        QString line = QStringLiteral("BP: ") + (systolic.isEmpty() ? dash : systolic) + QLatin1Char('/')
                       + (diastolic.isEmpty() ? dash : diastolic) + QStringLiteral(" mmHg");
        const QString position = filledText(e, "bpPosition");
        const QString arm = filledText(e, "bpArm");
        if (!position.isEmpty() && !arm.isEmpty())
            line += QStringLiteral(" (") + position + QStringLiteral(", ") + arm + QStringLiteral(" arm)");
        else if (!position.isEmpty())
            line += QStringLiteral(" (") + position + QLatin1Char(')');
        else if (!arm.isEmpty())
            line += QStringLiteral(" (") + arm + QStringLiteral(" arm)");
        lines.append(line);
    }

    if (const QString t = filledText(e, "height"); !t.isEmpty())
        lines.append(QStringLiteral("Height: ") + t + QLatin1Char(' ') + orDefault("heightUnit", QStringLiteral("cm")));
    if (const QString t = filledText(e, "weight"); !t.isEmpty())
        lines.append(QStringLiteral("Weight: ") + t + QLatin1Char(' ') + orDefault("weightUnit", QStringLiteral("kg")));
    if (const QString t = filledText(e, "bmi"); !t.isEmpty())
        lines.append(QStringLiteral("BMI: ") + t);

    // The map keeps its keys sorted, so the general findings are listed in the order the
    // mapper makes them, then any other list-valued entry in key order.
    QStringList listKeys;
    for (const GeneralTag &tag : kGeneralTags)
        listKeys.append(QLatin1String(tag.key));
    for (auto it = e.begin(); it != e.end(); ++it) {
        if (!listKeys.contains(it.key()))
            listKeys.append(it.key());
    }
    for (const QString &key : std::as_const(listKeys)) {
        const QStringList items = listOf(e.value(key));
        if (!items.isEmpty())
            lines.append(key + QStringLiteral(": ") + items.join(QStringLiteral(", ")));
    }

    if (const QString t = filledText(e, "generalExamNotes"); !t.isEmpty())
        lines.append(QStringLiteral("Notes: ") + t);

    if (lines.isEmpty())
        return QString();
    return QStringLiteral("General Examination:\n  Vital Signs:\n    • ") + lines.join(QStringLiteral("\n    • "));
}

} // namespace orvanta
