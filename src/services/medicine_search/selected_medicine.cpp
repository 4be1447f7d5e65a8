#include "services/medicine_search/selected_medicine.h"

#include "models/medicine/medicine_form_helpers.h"
#include "models/medicine/schedules/schedule_factory.h"
#include "services/medicine/advice_codec.h"
#include "services/medicine/dosage_form_resolver.h"
#include "services/medicine_search/medicine_search_rules.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QVariantList>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

const QString kMonth = QStringLiteral("মাস");
const QString kDay = QStringLiteral("দিন");
const QString kTwo = QStringLiteral("২");

bool counts(const QStringList &fields, int position)
{
    if (position >= fields.size())
        return false;
    const QString f = fields[position];
    return !f.isEmpty() && f != QLatin1String("~");
}

bool isContinuing(const QString &text)
{
    return text == SelectedMedicineLines::kContinuing || text == QLatin1String("Continues");
}

QList<int> padded(QList<int> codes, int count)
{
    while (codes.size() < count)
        codes.append(0);
    return codes;
}

QList<int> truncatedTiming(const QJsonValue &timing)
{
    QList<int> out;
    for (const QJsonValue &v : timing.toArray())
        out.append(int(std::trunc(v.toDouble())));
    return out;
}

QString jsonText(const QJsonObject &map, const char *key)
{
    const QJsonValue v = map.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble());
    return {};
}

// The integer of a quantity text; fractions such as ১/২ read as 0 here.
int parseIntFromString(const QString &text)
{
    const QString ascii = medicine_search::banglaDigitsToAscii(text.trimmed());
    if (ascii.contains(u'/'))
        return 0;
    bool ok = false;
    const int v = ascii.toInt(&ok);
    return ok ? v : 0;
}

std::optional<QJsonObject> firstScheduleJson(const Medicine &line)
{
    if (line.schedules.isEmpty() || !line.schedules.first())
        return std::nullopt;
    return line.schedules.first()->toJson();
}

} // namespace

std::optional<std::pair<QString, QString>> SelectedMedicineLines::readDuration(const QString &text)
{
    static const QRegularExpression kPattern(QStringLiteral("([0-9০-৯]+)\\s*(.+)"));
    const auto m = kPattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return std::make_pair(m.captured(1), m.captured(2));
}

QList<int> SelectedMedicineLines::readCodes(const QString &text)
{
    QList<int> codes;
    for (const QString &part : text.split(u'+'))
        codes.append(medicine_search::parseIntWithBangla(part));
    return codes;
}

MedicineData SelectedMedicineLines::rowFromLine(const Medicine &line)
{
    return MedicineData(line.type, MedicineFormHelpers::stripFormPrefix(line.name), line.genericName, QString(),
                        line.composition, QString());
}

Medicine SelectedMedicineLines::firstLine(const SelectedMedicineItem &item, SelectedMedicineValues &values)
{
    return buildLine(item, values, true);
}

Medicine SelectedMedicineLines::currentLine(const SelectedMedicineItem &item, SelectedMedicineValues &values)
{
    return buildLine(item, values, false);
}

Medicine SelectedMedicineLines::buildLine(const SelectedMedicineItem &item, SelectedMedicineValues &values, bool first)
{
    const MedicineData &row = item.medicine;
    if (!values.formType || values.formType->isEmpty())
        values.formType = DosageFormResolver::resolve(row.dosageForm, row.genericName, row.medicineName);
    Medicine line;
    line.id = item.id;
    line.type = *values.formType;
    const QString shownName = (!first && values.displayName) ? *values.displayName
                                                             : medicine_search::catalogueName(row);
    line.name = MedicineFormHelpers::stripFormPrefix(shownName);
    line.genericName = (!first && values.genericName) ? *values.genericName : row.genericName;
    line.composition = (!first && values.composition) ? *values.composition : row.company;

    const QList<int> codes = values.scheduleValues.value_or(QList<int>{0, 0, 0});
    const QString unit = values.durationUnit.value_or(kDay);
    const QString durationText = values.durationText.value_or(QString());
    if (unit == kContinuing)
        line.duration = kContinuing;
    else if (!durationText.isEmpty())
        line.duration = QString(durationText + u' ' + unit).trimmed();
    if (!first) {
        QStringList parts;
        for (int c : codes)
            parts.append(QString::number(c));
        line.dosage = values.dosage.value_or(parts.join(u'+'));
    }
    line.advice = AdviceCodec::join(values.adviceItems);
    line.route = values.route.value_or(QString());
    line.quantity = values.unitType.value_or(QString());
    line.interval = values.interval.value_or(QString());
    line.tillNumber = values.tillNumber.value_or(QString());
    line.tillUnit = values.tillUnit.value_or(first ? QString() : kMonth);
    line.combinedMedicines = values.combinedMedicines;

    try {
        if (!values.rememberedScheduleData.isEmpty()) {
            for (const QJsonObject &map : values.rememberedScheduleData)
                line.schedules.append(ScheduleFactory::fromJson(map));
        } else {
            QVariantList cells;
            for (int c : codes)
                cells.append(c);
            const QVariantMap rowMap{
                {"scheduleValues", cells},
                {"unitType", values.unitType.value_or(QString())},
                {"durationValue", durationText},
                {"durationUnit", unit},
                {"interval", line.interval},
                {"tillNumber", line.tillNumber},
                {"tillUnit", values.tillUnit.value_or(kMonth)},
                {"scheduleCount", first ? 1 : values.scheduleCount.value_or(3)},
                {"evabeNumber", QString()},
                {"evabeUnit", kMonth},
                {"showTaraporOnPrint", false},
                {"showEvabeOnPrint", false},
                {"formType", line.type},
                {"route", line.route},
                {"dosageText", QString()},
                {"quantity", QString()},
                {"dilution", QString()},
                {"infusionRate", QString()},
            };
            line.schedules.append(ScheduleFactory::fromRowData(rowMap, line.type));
        }
    } catch (const std::exception &e) {
        // A schedule that does not build leaves the line without one; its texts still stand.
        line.schedules.clear();
        qWarning().noquote() << QStringLiteral("SelectedMedicineLines.buildLine: schedule failed for %1: %2")
                                    .arg(item.id, QString::fromUtf8(e.what()));
    }
    return line;
}

void SelectedMedicineLines::applyScheduleData(SelectedMedicineValues &values, const QList<QJsonObject> &data)
{
    values.rememberedScheduleData = data;
    const QJsonObject &map = data.first();
    QString type = QStringLiteral("tablet");
    QJsonObject built = map;
    try {
        const auto schedule = ScheduleFactory::fromJson(map);
        type = schedule->type();
        built = schedule->toJson();
    } catch (const std::exception &) {
        // An unreadable map is read as a tablet dose from its own keys.
    }
    if (type == QLatin1String("tablet") || type == QLatin1String("syrup") || type == QLatin1String("insulin")) {
        const QList<int> timing = map.contains(QLatin1String("timing")) ? truncatedTiming(map.value("timing"))
                                                                         : QList<int>{0, 0, 0};
        values.scheduleValues = timing;
        values.scheduleCount = map.contains(QLatin1String("schedule_count")) ? map.value("schedule_count").toInt()
                                                                             : int(timing.size());
    } else if (type == QLatin1String("injection") || type == QLatin1String("injection_iv")) {
        bool ok = false;
        const int q = jsonText(map, "quantity").trimmed().toInt(&ok);
        values.scheduleValues = QList<int>{ok ? q : 1};
        values.scheduleCount = 1;
    } else {
        values.scheduleValues = QList<int>{1};
        values.scheduleCount = 1;
    }
    QString unit = jsonText(map, "unit");
    if (unit.isEmpty())
        unit = jsonText(map, "method");
    if (!unit.isEmpty())
        values.unitType = unit;
    if (const QString v = jsonText(built, "duration_value"); !v.isEmpty())
        values.durationText = v;
    if (const QString u = jsonText(built, "duration_unit"); !u.isEmpty())
        values.durationUnit = u;
    if (built.value("has_interval").toBool() && !jsonText(built, "interval_pattern").isEmpty())
        values.interval = jsonText(built, "interval_pattern");
    if (const QString n = jsonText(built, "till_number"); !n.isEmpty())
        values.tillNumber = n;
    if (const QString u = jsonText(built, "till_unit"); !u.isEmpty())
        values.tillUnit = u;
    if (const QString r = jsonText(map, "route"); !r.isEmpty())
        values.route = r;
}

void SelectedMedicineLines::applyDurationField(SelectedMedicineValues &values, const QString &field)
{
    if (isContinuing(field)) {
        values.durationText = kContinuing;
        values.durationUnit = kContinuing;
        return;
    }
    const auto parsed = readDuration(field);
    values.durationText = parsed && !parsed->first.isEmpty() ? parsed->first : kTwo;
    values.durationUnit = parsed && !parsed->second.isEmpty() ? parsed->second : kDay;
}

void SelectedMedicineLines::applyPipeFields(SelectedMedicineValues &values, const QStringList &fields)
{
    if (counts(fields, 0)) {
        const QList<int> codes = readCodes(fields[0]);
        values.scheduleValues = codes;
        values.scheduleCount = int(codes.size());
    }
    if (counts(fields, 1))
        values.unitType = fields[1];
    if (counts(fields, 2))
        applyDurationField(values, fields[2]);
    if (counts(fields, 3))
        values.interval = fields[3];
    if (counts(fields, 4))
        values.tillNumber = fields[4];
    if (counts(fields, 5))
        values.tillUnit = fields[5];
    if (counts(fields, 12))
        values.route = fields[12];
}

void SelectedMedicineLines::applyDefaultDose(SelectedMedicineValues &values, const DoseMemory &dose)
{
    values.dosage = dose.dosage;
    if (!dose.advice.isEmpty())
        values.adviceItems = AdviceCodec::splitLoose(dose.advice);
    if (dose.hasScheduleData())
        applyScheduleData(values, dose.scheduleData);
    else if (dose.dosage.contains(u'|'))
        applyPipeFields(values, dose.dosage.section(QStringLiteral("||"), 0, 0).split(u'|'));
}

void SelectedMedicineLines::parseDosageString(SelectedMedicineValues &values, const QString &dosage)
{
    const int count = values.scheduleCount.value_or(3);
    if (dosage.contains(u'|')) {
        const QStringList fields = dosage.section(QStringLiteral("||"), 0, 0).split(u'|');
        if (!fields.value(0).isEmpty()) {
            const QList<int> codes = readCodes(fields[0]);
            const int n = std::max(count, int(codes.size()));
            values.scheduleValues = padded(codes, n);
            values.scheduleCount = n;
        } else {
            values.scheduleValues = QList<int>{1, 0, 0};
            values.scheduleCount = 3;
        }
        values.unitType = counts(fields, 1) ? fields[1] : QString();
        if (counts(fields, 2)) {
            applyDurationField(values, fields[2]);
        } else {
            values.durationText = kTwo;
            values.durationUnit = kDay;
        }
        values.interval = counts(fields, 3) ? fields[3] : QString();
        if (counts(fields, 12))
            values.route = fields[12];
    } else {
        const QList<int> codes = readCodes(dosage);
        const int n = std::max(count, int(codes.size()));
        values.scheduleValues = padded(codes, n);
        values.scheduleCount = n;
        values.durationText = kTwo;
        values.durationUnit = kDay;
        values.unitType = QString();
    }
    values.dosage = dosage;
    values.adviceItems.clear();
}

bool SelectedMedicineLines::syncFromLine(const SelectedMedicineItem &item, SelectedMedicineValues &values,
                                         const Medicine &line)
{
    if (const auto json = firstScheduleJson(line)) {
        const QString kind = json->value("type").toString();
        if (kind == QLatin1String("tablet") || kind == QLatin1String("syrup")) {
            values.scheduleValues = truncatedTiming(json->value("timing"));
            values.scheduleCount = json->value("schedule_count").toInt(3);
            values.unitType = jsonText(*json, "unit");
        } else if (kind == QLatin1String("suppository")) {
            values.scheduleValues = QList<int>{1};
            values.unitType = jsonText(*json, "unit");
            values.route = jsonText(*json, "route");
        } else if (kind == QLatin1String("insulin")) {
            values.scheduleValues = truncatedTiming(json->value("timing"));
            values.scheduleCount = 3;
            values.unitType = jsonText(*json, "unit");
            values.route = jsonText(*json, "route");
        } else if (kind == QLatin1String("injection") || kind == QLatin1String("injection_iv")) {
            values.scheduleValues = QList<int>{1, 0, 0};
            values.unitType = jsonText(*json, "unit");
            values.route = jsonText(*json, "route");
        } else {
            values.scheduleValues = QList<int>{1, 0, 0};
            values.scheduleCount = 3;
        }
        const QString unit = jsonText(*json, "duration_unit");
        if (unit == kContinuing) {
            values.durationUnit = kContinuing;
            values.durationText = kContinuing;
        } else {
            values.durationText = jsonText(*json, "duration_value");
            values.durationUnit = unit.isEmpty() ? kDay : unit;
        }
        values.interval = jsonText(*json, "interval_pattern");
        values.tillNumber = jsonText(*json, "till_number");
        const QString till = jsonText(*json, "till_unit");
        values.tillUnit = till.isEmpty() ? kMonth : till;
    } else if (!line.dosage.isEmpty()) {
        const QString firstField = line.dosage.contains(u'|')
                                       ? line.dosage.section(QStringLiteral("||"), 0, 0).section(u'|', 0, 0)
                                       : line.dosage;
        const QList<int> codes = readCodes(firstField);
        values.scheduleValues = codes;
        values.scheduleCount = int(codes.size());
    }
    if (isContinuing(line.duration)) {
        values.durationUnit = kContinuing;
        values.durationText = kContinuing;
    } else if (const auto parsed = readDuration(line.duration)) {
        values.durationText = parsed->first.isEmpty() ? kTwo : parsed->first;
        values.durationUnit = parsed->second.isEmpty() ? kDay : parsed->second;
    }
    values.unitType = line.quantity.isEmpty() ? kDefaultUnit : line.quantity;
    values.adviceItems = AdviceCodec::split(line.advice);
    values.interval = line.interval;
    values.tillNumber = line.tillNumber;
    values.tillUnit = line.tillUnit.isEmpty() ? kMonth : line.tillUnit;
    values.dosage = line.dosage;
    values.combinedMedicines = line.combinedMedicines;
    if (!line.type.isEmpty()) {
        if (line.type != values.formType.value_or(QString()))
            values.unitType = QString();
        values.formType = line.type;
    }
    values.route = line.route;

    bool newName = false;
    if (!line.name.isEmpty()) {
        const QString base = MedicineFormHelpers::stripFormPrefix(
            QString(item.medicine.medicineName.trimmed() + u' ' + item.medicine.powerStrength).trimmed());
        const QString previous = values.displayName ? MedicineFormHelpers::stripFormPrefix(*values.displayName) : base;
        newName = previous != MedicineFormHelpers::stripFormPrefix(line.name);
        values.displayName = line.name;
    }
    if (!line.genericName.isEmpty())
        values.genericName = line.genericName;
    if (!line.composition.isEmpty())
        values.composition = line.composition;
    if (newName)
        ++values.editorGeneration;
    values.line = line;
    return newName;
}

SelectedMedicineValues SelectedMedicineLines::seedFromLine(const Medicine &line)
{
    SelectedMedicineValues v;
    v.dosage = line.dosage;
    bool durationSet = false;
    if (const auto json = firstScheduleJson(line)) {
        if (json->contains(QLatin1String("timing"))) {
            const QList<int> timing = truncatedTiming(json->value("timing"));
            v.scheduleValues = timing;
            v.scheduleCount = json->contains(QLatin1String("schedule_count")) ? json->value("schedule_count").toInt()
                                                                              : int(timing.size());
            v.unitType = json->contains(QLatin1String("unit")) ? jsonText(*json, "unit") : kDefaultUnit;
        } else if (json->contains(QLatin1String("doses"))) {
            QList<int> doses;
            for (const QJsonValue &d : json->value("doses").toArray())
                doses.append(parseIntFromString(d.isString() ? d.toString() : QString::number(d.toDouble())));
            v.scheduleValues = doses;
            v.scheduleCount = int(doses.size());
            v.unitType = json->contains(QLatin1String("unit")) ? jsonText(*json, "unit") : QStringLiteral("চামচ");
        } else if (json->contains(QLatin1String("quantity"))) {
            const QJsonValue q = json->value("quantity");
            v.scheduleValues = QList<int>{parseIntFromString(q.isNull() ? QStringLiteral("1") : jsonText(*json, "quantity"))};
            v.scheduleCount = 1;
            v.unitType = json->contains(QLatin1String("unit")) ? jsonText(*json, "unit") : kDefaultUnit;
            v.route = jsonText(*json, "route");
        } else {
            v.scheduleValues = QList<int>{0, 0, 0};
            v.scheduleCount = 3;
        }
        const QString value = jsonText(*json, "duration_value");
        v.durationText = value.isEmpty() ? kTwo : value;
        v.durationUnit = jsonText(*json, "duration_unit");
        durationSet = true;
    } else if (line.dosage.contains(QStringLiteral("||"))) {
        const QStringList parts = line.dosage.section(QStringLiteral("||"), 0, 0).split(u'|');
        if (parts.size() >= 2) {
            v.scheduleValues = readCodes(parts[0]);
            v.scheduleCount = int(v.scheduleValues->size());
        }
    } else if (!line.dosage.isEmpty() && line.dosage.contains(u'+')) {
        v.scheduleValues = readCodes(line.dosage);
        v.scheduleCount = int(v.scheduleValues->size());
    } else {
        v.scheduleValues = QList<int>{0, 0, 0};
        v.scheduleCount = 3;
    }
    if (!durationSet) {
        if (isContinuing(line.duration)) {
            v.durationUnit = kContinuing;
            v.durationText = kContinuing;
        } else if (const auto parsed = readDuration(line.duration)) {
            v.durationText = parsed->first;
            v.durationUnit = parsed->second;
        } else {
            v.durationText = kTwo;
            v.durationUnit = kDay;
        }
    }
    if (!v.unitType)
        v.unitType = line.quantity.isEmpty() ? kDefaultUnit : line.quantity;
    v.adviceItems = AdviceCodec::split(line.advice);
    v.interval = line.interval;
    v.tillNumber = line.tillNumber;
    v.tillUnit = line.tillUnit.isEmpty() ? kMonth : line.tillUnit;
    if (!line.type.isEmpty())
        v.formType = line.type;
    if (!line.route.isEmpty())
        v.route = line.route;
    v.combinedMedicines = line.combinedMedicines;
    v.line = line;
    return v;
}

} // namespace orvanta
