#include "services/meal_plan/meal_planner_patient_context.h"

#include <QRegularExpression>

namespace orvanta::meal_planner_patient_context {

namespace {

// A number as such, or a text that is a number with at most the "mg/dL" unit after it.
std::optional<double> creatinineValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    double number = 0;
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
        || type == QMetaType::ULongLong || type == QMetaType::Float) {
        number = value.toDouble();
    } else if (type == QMetaType::QString) {
        static const QRegularExpression text(QStringLiteral("^(\\d+(?:\\.\\d+)?|\\.\\d+)\\s*(?:mg\\s*/\\s*dl)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
        const auto m = text.match(value.toString().trimmed());
        if (!m.hasMatch())
            return std::nullopt;
        number = m.captured(1).toDouble();
    } else {
        return std::nullopt;
    }
    if (number < 0.1 || number > 20)
        return std::nullopt;
    return number;
}

} // namespace

std::optional<double> heightToCm(const QString &value, const QString &unit)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        return std::nullopt;
    const QString u = unit.trimmed().toLower();
    double cm = 0;
    if (u == QLatin1String("ft")) {
        const qsizetype point = v.indexOf(QLatin1Char('.'));
        const int feet = (point < 0 ? v : v.left(point)).toInt();
        const int inches = point < 0 ? 0 : std::min(v.mid(point + 1).toInt(), 11);
        if (feet <= 0 && inches <= 0)
            return std::nullopt;
        cm = (feet * 12 + inches) * 2.54;
    } else {
        bool ok = false;
        const double number = v.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        cm = u == QLatin1String("m") ? number * 100 : number;
    }
    if (cm < 30 || cm > 250)
        return std::nullopt;
    return cm;
}

std::optional<double> heightCmFromExamString(const QString &examination)
{
    static const QRegularExpression pattern(QStringLiteral("Height:\\s*(\\d+(?:\\.\\d+)?)\\s*(cm|ft|m)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto m = pattern.match(examination);
    if (!m.hasMatch())
        return std::nullopt;
    return heightToCm(m.captured(1), m.captured(2).toLower());
}

std::optional<double> creatinineFromInvestigations(const QList<QVariantMap> &entries)
{
    static const QRegularExpression panel(QStringLiteral("\\b(kft|rft|kidney function|renal function|renal panel)\\b"));
    for (const auto &entry : entries) {
        const QString name = entry.value(QStringLiteral("name")).toString().toLower();
        if (name.isEmpty())
            continue;
        const bool creatinineTest = name.contains(QLatin1String("creatinine"));
        if (!creatinineTest && !panel.match(name).hasMatch())
            continue;
        const QVariantMap values = entry.value(QStringLiteral("values")).toMap();
        std::optional<double> found = creatinineValue(values.value(QStringLiteral("creatinine")));
        if (!found && creatinineTest)
            found = creatinineValue(values.value(QStringLiteral("value")));
        if (!found && creatinineTest)
            found = creatinineValue(entry.value(QStringLiteral("value")));
        if (found)
            return found;
    }
    return std::nullopt;
}

} // namespace orvanta::meal_planner_patient_context
