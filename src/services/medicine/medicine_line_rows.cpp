#include "services/medicine/medicine_line_rows.h"

#include "models/medicine/medicine_form_helpers.h"
#include "models/medicine/schedule_print_formatter.h"
#include "models/medicine/schedules/schedule_factory.h"
#include "services/medicine/advice_codec.h"
#include "utils/bangla_number.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

const QString kOngoing = QStringLiteral("চলবে");

QString jsonText(const QJsonObject &j, const char *key)
{
    const QJsonValue v = j.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

QList<int> timingOf(const QJsonObject &j, bool *present = nullptr)
{
    const QJsonValue v = j.value(QLatin1String("timing"));
    if (present)
        *present = v.isArray();
    QList<int> out;
    if (!v.isArray())
        return {0, 0, 0};
    for (const QJsonValue &cell : v.toArray()) {
        const double d = cell.toDouble();
        out.append(std::isfinite(d) ? static_cast<int>(std::clamp(std::trunc(d), -1e9, 1e9)) : 0);
    }
    return out;
}

void splitDuration(const QString &duration, QString &value, QString &unit)
{
    static const QRegularExpression kPair(QStringLiteral("(.+)\\s+(.+)"));
    const QString trimmed = duration.trimmed();
    if (trimmed == kOngoing || trimmed == QLatin1String("Continues") || trimmed == QStringLiteral("0 চলবে")
        || trimmed == QLatin1String("0 Continues")) {
        value = kOngoing;
        unit = kOngoing;
        return;
    }
    if (trimmed.isEmpty()) {
        value.clear();
        unit.clear();
        return;
    }
    const QRegularExpressionMatch m = kPair.match(duration);
    if (!m.hasMatch()) {
        value = duration;
        unit.clear();
        return;
    }
    value = m.captured(1);
    unit = m.captured(2).isEmpty() ? QStringLiteral("দিন") : m.captured(2);
}

void markAdvanced(MedicineLineDraft &d)
{
    d.advanceExpanded.clear();
    for (int i = 0; i < d.rows.size(); ++i) {
        const ScheduleRowData &r = d.rows.at(i);
        if (r.interval == QStringLiteral("পর পর") || r.showEvabeOnPrint || !r.tillNumber.isEmpty())
            d.advanceExpanded.insert(i, true);
    }
}

int countOf(const QList<ScheduleRowData> &rows)
{
    if (rows.isEmpty())
        return 3;
    return std::max<int>(3, rows.first().scheduleValues.size());
}

void addScheduleRow(MedicineLineDraft &d, const BaseSchedule &s, const QString &formType)
{
    const int index = d.rows.size();
    d.rows.append(MedicineLineRows::rowFromSchedule(s, formType));
    const QJsonObject json = s.toJson();
    const QJsonObject custom = json.value(QLatin1String("custom_texts")).toObject();
    for (auto it = custom.begin(); it != custom.end(); ++it)
        d.rowCustomTexts.insert(QString::number(index) + QLatin1Char('-') + it.key(), it.value().toString());
    if (s.daysOfWeek() && !s.daysOfWeek()->isEmpty()) {
        QList<int> days = *s.daysOfWeek();
        std::sort(days.begin(), days.end());
        d.rowDaysOfWeek.insert(index, days);
    }
}

ScheduleRowData plainDoseRow(const Medicine &m, int &count)
{
    ScheduleRowData row;
    for (const QString &piece : m.dosage.split(QLatin1Char('+')))
        row.scheduleValues.append(ScheduleRowData::parseIntWithBangla(piece));
    count = std::max<int>(3, row.scheduleValues.size());
    while (row.scheduleValues.size() < count)
        row.scheduleValues.append(0);
    row.scheduleCount = count;
    row.unitType = m.quantity;
    splitDuration(m.duration, row.durationValue, row.durationUnit);
    row.tillNumber = m.tillNumber;
    row.interval = m.tillNumber.isEmpty() ? QString() : m.interval;
    row.tillUnit = ScheduleRowData::normaliseTillUnit(m.tillUnit);
    row.formType = m.type;
    row.route = m.route;
    return row;
}

} // namespace

ScheduleRowData MedicineLineRows::rowFromSchedule(const BaseSchedule &s, const QString &formType)
{
    const QJsonObject j = s.toJson();
    const QString type = s.type();
    ScheduleRowData r;
    r.scheduleCount = 1;
    if (type == QLatin1String("tablet") || type == QLatin1String("syrup")) {
        r.scheduleValues = timingOf(j);
        const QJsonValue count = j.value(QLatin1String("schedule_count"));
        r.scheduleCount = std::max(3, count.isDouble() ? count.toInt() : int(r.scheduleValues.size()));
        r.unitType = jsonText(j, "unit");
    } else if (type == QLatin1String("insulin")) {
        r.scheduleValues = timingOf(j);
        r.scheduleCount = 3;
        r.unitType = jsonText(j, "unit");
        r.route = j.contains(QLatin1String("route")) ? jsonText(j, "route") : QStringLiteral("SC");
    } else if (type == QLatin1String("injection") || type == QLatin1String("injection_iv")) {
        r.scheduleValues = {BanglaNumber::readIntOrZero(jsonText(j, "quantity"))};
        r.unitType = jsonText(j, "unit");
        r.route = jsonText(j, "route");
        r.dosageText = jsonText(j, "frequency");
        r.quantity = jsonText(j, "quantity");
        if (type == QLatin1String("injection_iv")) {
            r.dilution = jsonText(j, "dilution");
            r.infusionRate = jsonText(j, "infusion_rate");
            if (j.value(QLatin1String("rate_numeric")).isDouble())
                r.rateNumeric = j.value(QLatin1String("rate_numeric")).toDouble();
            if (j.value(QLatin1String("rate_unit")).isString())
                r.rateUnitName = j.value(QLatin1String("rate_unit")).toString();
            if (j.value(QLatin1String("total_volume_ml")).isDouble())
                r.totalVolumeMl = j.value(QLatin1String("total_volume_ml")).toDouble();
            if (j.value(QLatin1String("duration_hrs")).isDouble())
                r.durationHrsIV = j.value(QLatin1String("duration_hrs")).toDouble();
            if (j.value(QLatin1String("concentration")).isString())
                r.concentration = j.value(QLatin1String("concentration")).toString();
        }
    } else if (type == QLatin1String("inhaler")) {
        r.scheduleValues = {1};
        r.unitType = jsonText(j, "unit");
        r.route = jsonText(j, "place");
        r.dosageText = jsonText(j, "frequency");
        r.quantity = jsonText(j, "puffs");
    } else if (type == QLatin1String("topical")) {
        r.scheduleValues = {1};
        r.unitType = jsonText(j, "method");
        r.route = jsonText(j, "area");
        r.dosageText = jsonText(j, "frequency");
    } else if (type == QLatin1String("nasal")) {
        r.scheduleValues = {BanglaNumber::readIntOrZero(jsonText(j, "quantity"))};
        r.unitType = jsonText(j, "unit");
        r.route = jsonText(j, "target");
        r.dosageText = jsonText(j, "frequency");
        r.quantity = jsonText(j, "quantity");
    } else if (type == QLatin1String("suppository")) {
        r.scheduleValues = {1};
        r.unitType = jsonText(j, "unit");
        r.route = jsonText(j, "route");
        r.dosageText = jsonText(j, "frequency");
        r.quantity = jsonText(j, "quantity");
    } else {
        bool hasTiming = false;
        r.scheduleValues = timingOf(j, &hasTiming);
        const QJsonValue count = j.value(QLatin1String("schedule_count"));
        r.scheduleCount = !hasTiming ? 3 : (count.isDouble() ? count.toInt() : int(r.scheduleValues.size()));
        r.unitType = hasTiming ? jsonText(j, "unit") : QString();
        if (type == QLatin1String("patch")) {
            if (j.value(QLatin1String("wear_duration_hrs")).isDouble())
                r.wearDurationHrs = j.value(QLatin1String("wear_duration_hrs")).toDouble();
            if (j.value(QLatin1String("patch_free_period_hrs")).isDouble())
                r.patchFreePeriodHrs = j.value(QLatin1String("patch_free_period_hrs")).toDouble();
            r.rotateSite = j.value(QLatin1String("rotate_site")).toBool(true);
            if (j.value(QLatin1String("site_instructions")).isString())
                r.siteInstructions = j.value(QLatin1String("site_instructions")).toString();
        }
    }
    if (type == QLatin1String("insulin")) {
        if (j.value(QLatin1String("basal_dose")).isDouble())
            r.basalDose = j.value(QLatin1String("basal_dose")).toDouble();
        if (j.value(QLatin1String("basal_timing")).isString())
            r.basalTiming = j.value(QLatin1String("basal_timing")).toString();
        r.hasCorrectionScale = j.value(QLatin1String("has_correction_scale")).toBool();
    }
    while (r.scheduleValues.size() < r.scheduleCount)
        r.scheduleValues.append(0);

    const bool inhaler = type == QLatin1String("inhaler");
    r.durationValue = s.durationValue();
    r.durationUnit = s.durationUnit();
    r.interval = inhaler ? jsonText(j, "device") : s.intervalPattern();
    r.tillNumber = s.tillNumber();
    r.evabeNumber = s.evabeNumber();
    // An inhaler's blank till unit stays blank; otherwise blank reads as months.
    r.tillUnit = inhaler && s.tillUnit().isEmpty() ? QString() : ScheduleRowData::normaliseTillUnit(s.tillUnit());
    r.evabeUnit = inhaler && s.evabeUnit().isEmpty() ? QString() : ScheduleRowData::normaliseTillUnit(s.evabeUnit());
    r.showTaraporOnPrint = s.showTarapor();
    r.showEvabeOnPrint = s.showEvabe();
    r.frequencyType = s.frequencyType();
    r.repeatCycle = s.repeatCycle();
    r.sequence = s.sequence();
    r.intervalDays = s.intervalDays();
    r.foodRelation = s.foodRelation();
    r.positionInstruction = s.positionInstruction();
    r.formType = formType;
    return r;
}

MedicineLineDraft MedicineLineRows::load(const Medicine &m)
{
    MedicineLineDraft d;
    d.repeatCycleCount = m.repeatCycleCount;
    d.repeatCycleUntilValue = m.repeatCycleUntilValue;
    d.repeatCycleUntilUnit = m.repeatCycleUntilUnit;
    d.frequency = m.frequency;
    d.advice = AdviceCodec::split(m.advice);
    for (const Medicine &c : m.combinedMedicines)
        d.combinedMedicines.append({c.id, c.type, c.name, c.genericName});

    if (!m.schedules.isEmpty()) {
        for (const auto &s : m.schedules) {
            if (s)
                addScheduleRow(d, *s, m.type);
        }
        if (d.rows.isEmpty()) {
            ScheduleRowData row;
            row.scheduleValues = {0, 0, 0};
            row.unitType = QStringLiteral("টি");
            row.durationUnit = QStringLiteral("দিন");
            row.formType = m.type;
            d.rows.append(row);
        }
        d.scheduleCount = d.rows.first().scheduleCount;
    } else if (m.dosage.contains(QLatin1Char('|'))) {
        d.rows = rowsFromStorageString(m.dosage, 3, QString());
        d.scheduleCount = countOf(d.rows);
    } else {
        d.rows.append(plainDoseRow(m, d.scheduleCount));
    }
    markAdvanced(d);
    return d;
}

void MedicineLineRows::applyScheduleJson(MedicineLineDraft &draft, const QList<QJsonObject> &schedules,
                                         const QString &lineType)
{
    if (schedules.isEmpty())
        return;
    MedicineLineDraft next = draft;
    next.rows.clear();
    next.rowCustomTexts.clear();
    next.rowDaysOfWeek.clear();
    for (const QJsonObject &map : schedules) {
        const auto schedule = ScheduleFactory::fromJson(map);
        addScheduleRow(next, *schedule, lineType);
    }
    next.scheduleCount = next.rows.first().scheduleCount;
    draft = std::move(next);
}

QList<ScheduleRowData> MedicineLineRows::rowsFromStorageString(const QString &text, int defaultCount,
                                                               const QString &formType)
{
    QList<ScheduleRowData> rows;
    if (text.isEmpty())
        return rows;
    const QStringList pieces = text.contains(QLatin1String("||")) ? text.split(QStringLiteral("||"))
                                                                   : QStringList{text};
    for (const QString &piece : pieces) {
        ScheduleRowData row = ScheduleRowData::fromStorageString(piece, defaultCount, formType);
        if (!formType.isEmpty())
            row.formType = formType;
        rows.append(row);
    }
    return rows;
}

QString MedicineLineRows::durationText(const QList<ScheduleRowData> &rows)
{
    if (rows.isEmpty() || rows.first().durationUnit == kOngoing)
        return kOngoing;
    const ScheduleRowData &p = rows.first();
    if (p.durationValue.isEmpty())
        return QString();
    return p.durationValue + QLatin1Char(' ') + p.durationUnit;
}

Medicine MedicineLineRows::write(const Medicine &m, const MedicineLineDraft &d)
{
    const ScheduleRowData *p = d.rows.isEmpty() ? nullptr : &d.rows.first();
    const QString lineType = p && !p->formType.isEmpty() ? p->formType : m.type;

    QList<std::shared_ptr<BaseSchedule>> schedules;
    for (int i = 0; i < d.rows.size(); ++i) {
        const ScheduleRowData &row = d.rows.at(i);
        QVariantMap map = row.toMap();
        const QString prefix = QString::number(i) + QLatin1Char('-');
        QVariantMap custom;
        for (auto it = d.rowCustomTexts.constBegin(); it != d.rowCustomTexts.constEnd(); ++it) {
            if (it.key().startsWith(prefix))
                custom.insert(it.key().mid(prefix.size()).section(QLatin1Char('-'), 0, 0), it.value());
        }
        if (!custom.isEmpty())
            map.insert(QStringLiteral("customTexts"), custom);
        const QList<int> days = d.rowDaysOfWeek.value(i);
        if (!days.isEmpty()) {
            QVariantList list;
            for (int day : days)
                list.append(day);
            map.insert(QStringLiteral("daysOfWeek"), list);
        }
        const QString form = row.formType.isEmpty() ? lineType : row.formType;
        schedules.append(ScheduleFactory::fromRowData(map, scheduleFormCode(form)));
    }

    Medicine out;
    out.id = m.id;
    out.type = lineType;
    out.name = stripFormPrefix(m.name);
    out.genericName = m.genericName;
    out.composition = m.composition;
    out.schedules = schedules;
    out.dosage = QString();
    out.duration = durationText(d.rows);
    out.advice = AdviceCodec::join(d.advice);
    out.route = p ? p->route : QString();
    out.specialInstructions = m.specialInstructions;
    out.quantity = p ? p->unitType : QString();
    out.frequency = d.frequency;
    out.interval = p ? p->interval : QString();
    out.tillNumber = p ? p->tillNumber : QString();
    out.tillUnit = p ? p->tillUnit : QStringLiteral("মাস");
    for (const CombinedMedicineEntry &c : d.combinedMedicines) {
        Medicine combined;
        combined.id = c.id;
        combined.type = c.type;
        combined.name = c.name;
        combined.genericName = c.genericName;
        out.combinedMedicines.append(combined);
    }
    out.premedForId = m.premedForId;
    out.premedOffsetMinutes = m.premedOffsetMinutes;
    out.premedRelation = m.premedRelation;
    out.premedCustomText = m.premedCustomText;
    out.entryKind = m.entryKind;
    out.noteStyle = m.noteStyle;
    out.repeatCycleCount = d.repeatCycleCount;
    out.repeatCycleUntilValue = d.repeatCycleUntilValue;
    out.repeatCycleUntilUnit = d.repeatCycleUntilUnit;
    return out;
}

bool MedicineLineRows::hasNoDose(const Medicine &m)
{
    if (!m.schedules.isEmpty())
        return false;
    const QString dosage = m.dosage.trimmed();
    if (dosage.isEmpty())
        return true;
    for (const QString &row : dosage.split(QStringLiteral("||"))) {
        const QString cells = row.section(QLatin1Char('|'), 0, 0);
        for (const QString &piece : cells.split(QLatin1Char('+'))) {
            // Only a written zero is "no dose"; text that is no number is a dose of its own.
            if (BanglaNumber::readInt(piece) != 0)
                return false;
        }
    }
    return true;
}

ScheduleRowData MedicineLineRows::blankRow(const MedicineLineDraft &d, const QString &lineType,
                                           const QString &durationUnit, const QString &durationValue, int sequence)
{
    ScheduleRowData row;
    const int count = d.rows.isEmpty() ? d.scheduleCount : d.rows.first().scheduleCount;
    row.scheduleCount = count;
    row.scheduleValues = QList<int>(count, 0);
    row.formType = d.rows.isEmpty() ? lineType : d.rows.first().formType;
    row.durationUnit = durationUnit;
    row.durationValue = durationValue;
    row.sequence = sequence;
    row.showTaraporOnPrint = sequence > 0;
    return row;
}

ScheduleRowData MedicineLineRows::defaultRowForForm(const QString &form)
{
    const QString category = MedicineFormHelpers::getFormCategory(form);
    ScheduleRowData row;
    row.formType = form;
    row.durationValue = QStringLiteral("১");
    row.durationUnit = QString();
    if (category == QLatin1String("injection")) {
        row.scheduleCount = 1;
        row.scheduleValues = {1};
        row.unitType = MedicineFormHelpers::getDefaultUnitForForm(form);
        row.route = MedicineFormHelpers::isIVInfusionForm(form) ? QStringLiteral("IV") : QString();
    } else if (category == QLatin1String("inhaler")) {
        row.scheduleCount = 1;
        row.scheduleValues = {1};
        row.unitType = MedicineFormHelpers::getDefaultUnitForForm(form);
    } else if (category == QLatin1String("syrup") || category == QLatin1String("nasal")) {
        row.scheduleCount = 3;
        row.scheduleValues = {1, 1, 1};
        row.unitType = MedicineFormHelpers::getDefaultUnitForForm(form);
    } else {
        row.scheduleCount = 3;
        row.scheduleValues = {0, 0, 0};
        row.unitType = MedicineFormHelpers::getDefaultUnitForForm(form);
    }
    return row;
}

QString MedicineLineRows::scheduleFormCode(const QString &form)
{
    return MedicineFormHelpers::scheduleTypeOf(form);
}

} // namespace orvanta
