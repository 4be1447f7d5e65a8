#include "services/medicine/medicine_line_edits.h"

#include "services/medicine/schedule_advanced_edits.h"

#include "models/medicine/dose_code.h"
#include "models/medicine/medicine_form_helpers.h"
#include "services/medicine/advice_codec.h"
#include "utils/bangla_number.h"

#include <algorithm>

namespace orvanta {

namespace {

const QString kOngoing = QStringLiteral("চলবে");

QString say(bool english, const char *en, const char16_t *bn, const QString &arg)
{
    return (english ? QString::fromUtf8(en) : QString::fromUtf16(bn)).arg(arg.trimmed());
}

bool validRow(const MedicineLineDraft &d, int row)
{
    return row >= 0 && row < d.rows.size();
}

// Keys "row-slot" of the removed row go; those of later rows move down one.
QMap<QString, QString> shiftCustomTexts(const QMap<QString, QString> &texts, int removed)
{
    QMap<QString, QString> out;
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
        const int index = it.key().section(QLatin1Char('-'), 0, 0).toInt();
        if (index == removed)
            continue;
        const int moved = index > removed ? index - 1 : index;
        out.insert(QString::number(moved) + QLatin1Char('-') + it.key().section(QLatin1Char('-'), 1), it.value());
    }
    return out;
}

template <typename Map>
Map shiftRows(const Map &map, int removed)
{
    Map out;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.key() != removed)
            out.insert(it.key() > removed ? it.key() - 1 : it.key(), it.value());
    }
    return out;
}

} // namespace

bool MedicineLineEdits::setSlot(MedicineLineDraft &d, int row, int slot, int code, const QString &customText)
{
    if (!validRow(d, row) || slot < 0)
        return false;
    QList<int> &values = d.rows[row].scheduleValues;
    while (values.size() <= slot)
        values.append(0);
    values[slot] = code;
    const QString key = QString::number(row) + QLatin1Char('-') + QString::number(slot);
    if (code == DoseCode::kCustom && !customText.isEmpty())
        d.rowCustomTexts.insert(key, customText);
    else
        d.rowCustomTexts.remove(key);
    return true;
}

QString MedicineLineEdits::setInsulinDose(MedicineLineDraft &d, int row, int slot, const QString &doseText,
                                          bool english)
{
    if (!validRow(d, row) || slot < 0 || slot > 2)
        return QString();
    const std::optional<int> code = DoseCode::fromInsulinText(doseText);
    if (!code)
        return say(english, "\"%1\" is no dose a slot can hold (whole units, ¼, ½, ¾ or halves)",
                   u"\"%1\" ডোজ হিসেবে রাখা যায় না (পূর্ণ সংখ্যা, ¼, ½, ¾ বা অর্ধেক)", doseText);
    ScheduleRowData &r = d.rows[row];
    r.scheduleCount = std::max(r.scheduleCount, 3);
    while (r.scheduleValues.size() < r.scheduleCount)
        r.scheduleValues.append(0);
    r.scheduleValues[slot] = *code;
    return QString();
}

QString MedicineLineEdits::setDurationValue(MedicineLineDraft &d, int row, const QString &value, bool english)
{
    if (!validRow(d, row) || d.rows.at(row).durationUnit == kOngoing)
        return QString();
    if (!value.trimmed().isEmpty() && !BanglaNumber::readInt(value))
        return say(english, "The duration \"%1\" is not a number", u"সময়কাল \"%1\" সংখ্যা নয়", value);
    ScheduleRowData &r = d.rows[row];
    r.durationValue = value.trimmed();
    if (r.durationValue.isEmpty())
        r.durationUnit.clear();
    return QString();
}

bool MedicineLineEdits::setDurationUnit(MedicineLineDraft &d, int row, const QString &unit)
{
    if (!validRow(d, row))
        return false;
    ScheduleRowData &r = d.rows[row];
    if (unit == kOngoing && r.interval == QStringLiteral("পর পর")) {
        r.interval.clear();
        r.tillNumber.clear();
    }
    if (r.durationUnit == kOngoing && unit != kOngoing && r.durationValue.isEmpty())
        r.durationValue = QStringLiteral("১");
    if (unit == kOngoing)
        r.durationValue.clear();
    r.durationUnit = unit;
    return true;
}

bool MedicineLineEdits::changeDoseTimes(MedicineLineDraft &d, int row, int delta)
{
    if (!validRow(d, row))
        return false;
    ScheduleRowData &r = d.rows[row];
    const int next = r.scheduleCount + delta;
    if (next > 6 || (delta < 0 && r.scheduleCount <= 3))
        return false;
    r.scheduleCount = next;
    if (delta > 0)
        r.scheduleValues.append(0);
    else if (!r.scheduleValues.isEmpty())
        r.scheduleValues.removeLast();
    d.scheduleCount = next;
    return true;
}

bool MedicineLineEdits::setDoseCount(MedicineLineDraft &d, int row, int count)
{
    if (!validRow(d, row) || count < 3 || count > 6)
        return false;
    ScheduleRowData &r = d.rows[row];
    r.scheduleCount = count;
    r.scheduleValues = r.scheduleValues.mid(0, count);
    while (r.scheduleValues.size() < count)
        r.scheduleValues.append(0);
    // Custom texts of the slots cut away go with them.
    for (int slot = count; slot < 6; ++slot)
        d.rowCustomTexts.remove(QStringLiteral("%1-%2").arg(row).arg(slot));
    return true;
}

QString MedicineLineEdits::setEveryNDays(MedicineLineDraft &d, int row, const QString &days, bool english)
{
    if (!validRow(d, row))
        return QString();
    const std::optional<int> n = BanglaNumber::readInt(days);
    if (!n || *n < 2)
        return say(english, "\"%1\" is not a number of days of 2 or more", u"\"%1\" দুই বা তার বেশি দিনের সংখ্যা নয়",
                   days);
    d.rows[row].frequencyType = ScheduleFrequencyType::everyNDays;
    d.rows[row].intervalDays = *n;
    return QString();
}

QString MedicineLineEdits::applyPhaseSettings(MedicineLineDraft &d, int row, const PhaseSettings &settings,
                                              bool english)
{
    if (!validRow(d, row))
        return QString();
    if (settings.frequency == ScheduleFrequencyType::everyNDays) {
        const QString message = setEveryNDays(d, row, settings.everyNDays, english);
        if (!message.isEmpty())
            return message;
    } else if (settings.frequency == ScheduleFrequencyType::weekdays) {
        if (settings.weekdays.isEmpty())
            return english ? QStringLiteral("Choose at least one day") : QStringLiteral("অন্তত একটি দিন বেছে নিন");
        QList<int> days = settings.weekdays;
        std::sort(days.begin(), days.end());
        QStringList codes;
        for (int day : days)
            codes.append(QString::number(day));
        d.rows[row].frequencyType = settings.frequency;
        d.rows[row].interval = codes.join(QLatin1Char(','));
        d.rowDaysOfWeek.insert(row, days);
    } else {
        d.rows[row].frequencyType = settings.frequency;
        d.rowDaysOfWeek.remove(row);
    }
    ScheduleRowData &alternate = d.rows[row];
    if (settings.frequency == ScheduleFrequencyType::alternateDay) {
        const QString till = settings.tillNumber.trimmed();
        if (!till.isEmpty() && BanglaNumber::readInt(till).value_or(0) <= 0)
            return say(english, "\"%1\" is not a number", u"\"%1\" সংখ্যা নয়", till);
        alternate.interval = QStringLiteral("পর পর");
        alternate.tillNumber = till;
        alternate.tillUnit = ScheduleRowData::normaliseTillUnit(settings.tillUnit);
    } else if (alternate.interval == QStringLiteral("পর পর")) {
        alternate.interval.clear();
        alternate.tillNumber.clear();
    }
    ScheduleRowData &r = d.rows[row];
    r.foodRelation = settings.food;
    const QString position = settings.position.trimmed();
    r.positionInstruction = position.isEmpty() ? std::nullopt : std::optional<QString>(position);
    // The phase's panel opens when the settings make it advanced and closes when plain again.
    d.advanceExpanded.insert(row, ScheduleAdvancedEdits::isAdvanced(r));
    return QString();
}

void MedicineLineEdits::addPhase(MedicineLineDraft &d, const QString &lineType)
{
    int sequence = 0;
    for (const ScheduleRowData &r : d.rows)
        sequence = std::max(sequence, r.sequence + 1);
    ScheduleRowData row = MedicineLineRows::blankRow(d, lineType, QString(), QStringLiteral("১"), sequence);
    row.showTaraporOnPrint = false;
    row.formType = d.rows.isEmpty() ? QString() : d.rows.first().formType;
    // A later phase doses in the same unit unless the doctor changes it.
    row.unitType = d.rows.isEmpty() ? QString() : d.rows.first().unitType;
    d.rows.append(row);
}

bool MedicineLineEdits::removePhase(MedicineLineDraft &d, int row)
{
    if (row <= 0 || row >= d.rows.size())
        return false;
    d.rows.removeAt(row);
    d.rowCustomTexts = shiftCustomTexts(d.rowCustomTexts, row);
    d.rowDaysOfWeek = shiftRows(d.rowDaysOfWeek, row);
    d.advanceExpanded = shiftRows(d.advanceExpanded, row);
    return true;
}

void MedicineLineEdits::setForm(MedicineLineDraft &d, const QString &lineType, const QString &form)
{
    const QString current = !d.rows.isEmpty() && !d.rows.first().formType.isEmpty() ? d.rows.first().formType
                                                                                     : lineType;
    if (!d.rows.isEmpty() && MedicineFormHelpers::getFormCategory(form) == MedicineFormHelpers::getFormCategory(current)) {
        for (ScheduleRowData &r : d.rows)
            r.formType = form;
        return;
    }
    ScheduleRowData row = MedicineLineRows::defaultRowForForm(form);
    if (!d.rows.isEmpty()) {
        row.durationValue = d.rows.first().durationValue;
        row.durationUnit = d.rows.first().durationUnit;
    }
    d.scheduleCount = row.scheduleCount;
    replaceRows(d, {row}, {});
}

void MedicineLineEdits::setRepeatCycle(MedicineLineDraft &d, bool on)
{
    for (int i = 0; i < d.rows.size(); ++i)
        d.rows[i].repeatCycle = on && i == d.rows.size() - 1;
    if (!on) {
        d.repeatCycleCount = 0;
        d.repeatCycleUntilValue.clear();
    }
}

QString MedicineLineEdits::setRepeatCycleEnding(MedicineLineDraft &d, const QString &count, const QString &untilValue,
                                                const QString &untilUnit, bool english)
{
    std::optional<int> cycles = 0;
    if (!count.trimmed().isEmpty())
        cycles = BanglaNumber::readInt(count);
    if (!cycles || *cycles < 0)
        return say(english, "The number of cycles \"%1\" is not a number", u"চক্রের সংখ্যা \"%1\" সংখ্যা নয়", count);
    if (!untilValue.trimmed().isEmpty() && !BanglaNumber::readInt(untilValue))
        return say(english, "\"%1\" is not a number", u"\"%1\" সংখ্যা নয়", untilValue);
    d.repeatCycleCount = *cycles;
    d.repeatCycleUntilValue = *cycles > 0 ? QString() : untilValue.trimmed();
    d.repeatCycleUntilUnit = untilUnit.isEmpty() ? QStringLiteral("মাস") : untilUnit;
    return QString();
}

void MedicineLineEdits::replaceRows(MedicineLineDraft &d, const QList<ScheduleRowData> &rows,
                                    const QMap<QString, QString> &customTexts)
{
    d.rows = rows;
    d.rowCustomTexts = customTexts;
    d.rowDaysOfWeek.clear();
    d.advanceExpanded.clear();
}

void MedicineLineEdits::applyRememberedDose(MedicineLineDraft &d, const DoseMemory &dose, const QString &lineType)
{
    if (dose.hasScheduleData())
        MedicineLineRows::applyScheduleJson(d, dose.scheduleData, lineType);
    else if (!dose.dosage.isEmpty())
        d.rows = MedicineLineRows::rowsFromStorageString(dose.dosage, d.scheduleCount, lineType);
    const QStringList advice = AdviceCodec::splitLoose(dose.advice);
    if (!advice.isEmpty())
        d.advice = advice;
}

} // namespace orvanta
