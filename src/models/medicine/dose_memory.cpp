#include "models/medicine/dose_memory.h"

#include "models/json_error.h"
#include "models/medicine/schedule_print_formatter.h"
#include "models/medicine/schedules/schedule_factory.h"

#include <QDebug>
#include <QJsonArray>
#include <QRegularExpression>

#include <exception>

namespace orvanta {

namespace {

const char *const kRecord = "DoseMemory";

[[noreturn]] void wrongKind(const char *key, const char *expected)
{
    throw FormatError(QStringLiteral("%1: \"%2\" is not %3")
                          .arg(QLatin1String(kRecord), QLatin1String(key), QLatin1String(expected)));
}

QString textOf(const QJsonObject &m, const char *key)
{
    const QJsonValue v = m.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isString())
        wrongKind(key, "a text");
    return v.toString();
}

} // namespace

QJsonObject DoseMemory::toMap() const
{
    QJsonObject m{{QStringLiteral("medicineId"), medicineId},
                  {QStringLiteral("medicineName"), medicineName},
                  {QStringLiteral("dosage"), dosage},
                  {QStringLiteral("advice"), advice},
                  {QStringLiteral("savedAt"), savedAt.toString(Qt::ISODateWithMs)},
                  {QStringLiteral("isDefault"), isDefault},
                  {QStringLiteral("formType"), formType},
                  {QStringLiteral("usageCount"), usageCount}};
    if (!scheduleData.isEmpty()) {
        QJsonArray list;
        for (const QJsonObject &s : scheduleData)
            list.append(s);
        m.insert(QStringLiteral("scheduleData"), list);
    }
    if (!source.isEmpty())
        m.insert(QStringLiteral("source"), source);
    return m;
}

DoseMemory DoseMemory::fromMap(const QJsonObject &m, const QDateTime &now)
{
    DoseMemory d;
    d.medicineId = textOf(m, "medicineId");
    d.medicineName = textOf(m, "medicineName");
    d.dosage = textOf(m, "dosage");
    d.advice = textOf(m, "advice");
    d.formType = textOf(m, "formType");

    const QJsonValue saved = m.value(QStringLiteral("savedAt"));
    if (!saved.isUndefined() && !saved.isNull() && !saved.isString())
        wrongKind("savedAt", "a text");
    d.savedAt = QDateTime::fromString(saved.toString(), Qt::ISODateWithMs);
    if (!d.savedAt.isValid())
        d.savedAt = now;

    const QJsonValue isDefault = m.value(QStringLiteral("isDefault"));
    if (!isDefault.isUndefined() && !isDefault.isNull() && !isDefault.isBool())
        wrongKind("isDefault", "a boolean");
    d.isDefault = isDefault.toBool(false);

    const QJsonValue count = m.value(QStringLiteral("usageCount"));
    if (!count.isUndefined() && !count.isNull()) {
        if (!count.isDouble() || count.toDouble() != double(qint64(count.toDouble())))
            wrongKind("usageCount", "a whole number");
        d.usageCount = int(count.toDouble());
    }

    const QJsonValue schedules = m.value(QStringLiteral("scheduleData"));
    if (!schedules.isUndefined() && !schedules.isNull()) {
        if (!schedules.isArray())
            wrongKind("scheduleData", "a list");
        for (const QJsonValue &s : schedules.toArray())
            if (s.isObject() && !s.toObject().isEmpty())
                d.scheduleData.append(s.toObject());
    }

    const QJsonValue source = m.value(QStringLiteral("source"));
    if (!source.isUndefined() && !source.isNull())
        d.source = source.isString() ? source.toString() : source.toVariant().toString();
    return d;
}

bool DoseMemory::isDurationOnlyFragment(const QString &text)
{
    static const QRegularExpression fragment(QStringLiteral("^\\([^)]+\\)$"));
    return fragment.match(text.trimmed()).hasMatch();
}

QString DoseMemory::formatScheduleDataForDisplay(const QList<QJsonObject> &scheduleData, const QString &formType)
{
    if (scheduleData.isEmpty())
        return {};
    try {
        SchedulePrintFormatter::Phases phases;
        for (QJsonObject map : scheduleData) {
            if (!map.contains(QStringLiteral("type")) && !formType.isEmpty())
                map.insert(QStringLiteral("type"), ScheduleFactory::getScheduleTypeFromFormCode(formType));
            phases.append(ScheduleFactory::fromJson(map));
        }
        return SchedulePrintFormatter::formatSchedule(phases).join(QStringLiteral(", "));
    } catch (const std::exception &e) {
        qDebug().noquote() << "DoseMemory.formatScheduleDataForDisplay failed: " + QString::fromUtf8(e.what());
        return {};
    }
}

QString DoseMemory::displayDosage() const
{
    const QString trimmed = dosage.trimmed();
    if (!trimmed.isEmpty() && !isDurationOnlyFragment(trimmed))
        return trimmed;
    const QString formatted = formatScheduleDataForDisplay(scheduleData, formType);
    return formatted.isEmpty() ? trimmed : formatted;
}

bool DoseMemory::isLowValueEntry() const
{
    if (hasScheduleData())
        return formatScheduleDataForDisplay(scheduleData, formType).trimmed().isEmpty();
    const QString trimmed = dosage.trimmed();
    return trimmed.isEmpty() || isDurationOnlyFragment(trimmed);
}

QString DoseMemory::identity() const
{
    return medicineId + QLatin1Char('|') + dosage + QLatin1Char('|') + advice + QLatin1Char('|')
        + QString::number(savedAt.toMSecsSinceEpoch());
}

bool DoseMemory::ranksBefore(const DoseMemory &a, const DoseMemory &b)
{
    if (a.isDefault != b.isDefault)
        return a.isDefault;
    if (a.usageCount != b.usageCount)
        return a.usageCount > b.usageCount;
    return a.savedAt > b.savedAt;
}

} // namespace orvanta
