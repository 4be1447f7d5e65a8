#include "models/medicine/schedules/schedule_row_data.h"

#include "models/medicine/medicine_form_helpers.h"
#include "utils/bangla_number.h"
#include "utils/parse_failure_logger.h"

#include <QHash>
#include <QRegularExpression>

namespace orvanta {

namespace {

template <typename T>
QVariant optional(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

const QString kTilde = QStringLiteral("~");

QString field(const QStringList &parts, int index)
{
    return parts.size() > index ? parts.at(index) : QString();
}

// A plain text field: "~" and absent read as empty.
QString textField(const QStringList &parts, int index)
{
    const QString value = field(parts, index);
    return value == kTilde ? QString() : value;
}

int asciiIntField(const QStringList &parts, int index, int fallback)
{
    static const QRegularExpression kDigits(QStringLiteral("^[+-]?[0-9]+$"));
    const QString value = field(parts, index);
    if (!kDigits.match(value).hasMatch())
        return fallback;
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok ? n : fallback;
}

} // namespace

ScheduleRowData ScheduleRowData::copyWith(const Changes &c) const
{
    ScheduleRowData out = *this;
    // QList shares until written; detach so the copy never aliases the original's cells.
    out.scheduleValues = c.scheduleValues.value_or(scheduleValues);
    out.scheduleValues.detach();
    out.scheduleCount = c.scheduleCount.value_or(scheduleCount);
    out.unitType = c.unitType.value_or(unitType);
    out.durationValue = c.durationValue.value_or(durationValue);
    out.durationUnit = c.durationUnit.value_or(durationUnit);
    out.interval = c.interval.value_or(interval);
    out.showTaraporOnPrint = c.showTaraporOnPrint.value_or(showTaraporOnPrint);
    out.formType = c.formType.value_or(formType);
    out.route = c.route.value_or(route);
    out.dosageText = c.dosageText.value_or(dosageText);
    out.quantity = c.quantity.value_or(quantity);
    out.dilution = c.dilution.value_or(dilution);
    out.infusionRate = c.infusionRate.value_or(infusionRate);
    out.frequencyType = c.frequencyType.value_or(frequencyType);
    out.repeatCycle = c.repeatCycle.value_or(repeatCycle);
    out.sequence = c.sequence.value_or(sequence);
    out.intervalDays = c.intervalDays.value_or(intervalDays);
    out.foodRelation = c.foodRelation.value_or(foodRelation);
    if (c.positionInstruction)
        out.positionInstruction = *c.positionInstruction;
    return out;
}

QVariantMap ScheduleRowData::toMap() const
{
    QVariantList cells;
    cells.reserve(scheduleValues.size());
    for (int v : scheduleValues)
        cells.append(v);

    QVariant days;
    if (frequencyType == ScheduleFrequencyType::weekdays && !interval.isEmpty()) {
        QVariantList list;
        const QStringList parts = interval.split(QLatin1Char(','));
        for (const QString &part : parts) {
            const QString trimmed = part.trimmed();
            if (trimmed.isEmpty())
                continue;
            bool ok = false;
            const int day = trimmed.toInt(&ok);
            if (ok && day >= 0)
                list.append(day);
        }
        days = list;
    }

    QVariantMap map;
    map.insert(QStringLiteral("scheduleValues"), cells);
    map.insert(QStringLiteral("scheduleCount"), scheduleCount);
    map.insert(QStringLiteral("unitType"), unitType);
    map.insert(QStringLiteral("durationValue"), durationValue);
    map.insert(QStringLiteral("durationUnit"), durationUnit);
    map.insert(QStringLiteral("interval"), interval);
    map.insert(QStringLiteral("tillNumber"), tillNumber);
    map.insert(QStringLiteral("tillUnit"), tillUnit);
    map.insert(QStringLiteral("evabeNumber"), evabeNumber);
    map.insert(QStringLiteral("evabeUnit"), evabeUnit);
    map.insert(QStringLiteral("showTaraporOnPrint"), showTaraporOnPrint);
    map.insert(QStringLiteral("showEvabeOnPrint"), showEvabeOnPrint);
    map.insert(QStringLiteral("formType"), formType);
    map.insert(QStringLiteral("route"), route);
    map.insert(QStringLiteral("dosageText"), dosageText);
    map.insert(QStringLiteral("quantity"), quantity);
    map.insert(QStringLiteral("dilution"), dilution);
    map.insert(QStringLiteral("infusionRate"), infusionRate);
    map.insert(QStringLiteral("frequencyType"), QVariant::fromValue(frequencyType));
    map.insert(QStringLiteral("repeatCycle"), repeatCycle);
    map.insert(QStringLiteral("sequence"), sequence);
    map.insert(QStringLiteral("intervalDays"), intervalDays);
    map.insert(QStringLiteral("daysOfWeek"), days);
    map.insert(QStringLiteral("foodRelation"), QVariant::fromValue(foodRelation));
    map.insert(QStringLiteral("positionInstruction"), optional(positionInstruction));
    map.insert(QStringLiteral("rateNumeric"), optional(rateNumeric));
    map.insert(QStringLiteral("rateUnitName"), optional(rateUnitName));
    map.insert(QStringLiteral("totalVolumeMl"), optional(totalVolumeMl));
    map.insert(QStringLiteral("durationHrsIV"), optional(durationHrsIV));
    map.insert(QStringLiteral("concentration"), optional(concentration));
    map.insert(QStringLiteral("basalDose"), optional(basalDose));
    map.insert(QStringLiteral("basalTiming"), optional(basalTiming));
    map.insert(QStringLiteral("hasCorrectionScale"), hasCorrectionScale);
    map.insert(QStringLiteral("wearDurationHrs"), optional(wearDurationHrs));
    map.insert(QStringLiteral("patchFreePeriodHrs"), optional(patchFreePeriodHrs));
    map.insert(QStringLiteral("rotateSite"), rotateSite);
    map.insert(QStringLiteral("siteInstructions"), optional(siteInstructions));
    return map;
}

const QStringList &ScheduleRowData::durationUnits()
{
    static const QStringList units{QStringLiteral("ঘণ্টা"), QStringLiteral("দিন"), QStringLiteral("সপ্তাহ"),
                                   QStringLiteral("মাস"),  QStringLiteral("বছর"), QStringLiteral("চলবে")};
    return units;
}

QString ScheduleRowData::normaliseTillUnit(const QString &unit)
{
    static const QHash<QString, QString> kEnglish{
        {QStringLiteral("hour"), QStringLiteral("ঘণ্টা")},   {QStringLiteral("hours"), QStringLiteral("ঘণ্টা")},
        {QStringLiteral("day"), QStringLiteral("দিন")},      {QStringLiteral("days"), QStringLiteral("দিন")},
        {QStringLiteral("week"), QStringLiteral("সপ্তাহ")},  {QStringLiteral("weeks"), QStringLiteral("সপ্তাহ")},
        {QStringLiteral("month"), QStringLiteral("মাস")},    {QStringLiteral("months"), QStringLiteral("মাস")},
        {QStringLiteral("year"), QStringLiteral("বছর")},     {QStringLiteral("years"), QStringLiteral("বছর")},
        {QStringLiteral("continue"), QStringLiteral("চলবে")}, {QStringLiteral("ongoing"), QStringLiteral("চলবে")},
        {QStringLiteral("dose"), QStringLiteral("ডোজ")},     {QStringLiteral("doses"), QStringLiteral("ডোজ")},
    };
    const QString trimmed = unit.trimmed();
    if (trimmed.isEmpty() || trimmed == kTilde)
        return QStringLiteral("মাস");
    return kEnglish.value(trimmed.toLower(), unit);
}

int ScheduleRowData::parseIntWithBangla(const QString &text)
{
    return BanglaNumber::readIntOrZero(text);
}

QString ScheduleRowData::convertBanglaToEnglish(const QString &text)
{
    return BanglaNumber::toAsciiDigits(text);
}

ScheduleRowData ScheduleRowData::fromStorageString(const QString &row, int defaultCount,
                                                   const QString &defaultFormType)
{
    const QStringList parts = row.split(QLatin1Char('|'));
    ScheduleRowData r;

    const int storedCount = parseIntWithBangla(field(parts, 6));
    r.scheduleCount = storedCount != 0 ? storedCount : defaultCount;

    const QString values = field(parts, 0);
    if (values.isEmpty()) {
        r.scheduleValues = {0};
    } else {
        for (const QString &piece : values.split(QLatin1Char('+')))
            r.scheduleValues.append(parseIntWithBangla(piece));
    }
    while (r.scheduleValues.size() < r.scheduleCount)
        r.scheduleValues.append(0);

    r.unitType = textField(parts, 1);

    static const QRegularExpression kDuration(QStringLiteral("(\\S+)\\s*(.+)"));
    const QString duration = field(parts, 2);
    r.durationValue = QStringLiteral("১");
    r.durationUnit = QStringLiteral("দিন");
    if (duration == QStringLiteral("চলবে")) {
        r.durationValue.clear();
        r.durationUnit = duration;
    } else if (const QRegularExpressionMatch m = kDuration.match(duration); m.hasMatch()) {
        r.durationValue = m.captured(1);
        r.durationUnit = m.captured(2);
    }

    r.interval = textField(parts, 3);
    r.tillNumber = textField(parts, 4);
    r.tillUnit = normaliseTillUnit(field(parts, 5));
    r.evabeNumber = textField(parts, 7);
    r.evabeUnit = normaliseTillUnit(field(parts, 8));
    const QString tarapor = field(parts, 9);
    r.showTaraporOnPrint = tarapor.isEmpty() || tarapor == QLatin1String("1");
    r.showEvabeOnPrint = field(parts, 10) == QLatin1String("1");
    const QString form = textField(parts, 11);
    r.formType = form.isEmpty() ? defaultFormType : form;
    r.route = textField(parts, 12);
    r.dosageText = textField(parts, 13);
    r.quantity = textField(parts, 14);
    r.dilution = textField(parts, 15);
    r.infusionRate = textField(parts, 16);

    const QString frequency = textField(parts, 17);
    if (!frequency.isEmpty()) {
        if (const auto value = fromName<ScheduleFrequencyType>(frequency)) {
            r.frequencyType = *value;
        } else {
            ParseFailureLogger::log(QStringLiteral("unknown value \"%1\", defaulted to daily").arg(frequency),
                                    QStringLiteral("frequencyType"), row, QStringLiteral("ScheduleRowData"));
        }
    }
    r.repeatCycle = field(parts, 18) == QLatin1String("1");
    r.sequence = asciiIntField(parts, 19, 0);
    r.intervalDays = asciiIntField(parts, 20, 2);
    return r;
}

QString stripFormPrefix(const QString &name)
{
    return MedicineFormHelpers::stripFormPrefix(name);
}

} // namespace orvanta
