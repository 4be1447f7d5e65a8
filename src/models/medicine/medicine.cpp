#include "models/medicine/medicine.h"

#include <cmath>
#include <limits>

#include <QJsonArray>

#include "models/json_error.h"
#include "models/json_reading.h"
#include "models/medicine/schedules/schedule_factory.h"

namespace orvanta {

namespace {

constexpr const char *kRecord = "Medicine";

QList<QJsonObject> mapElements(const QJsonArray &list, const char *key)
{
    QList<QJsonObject> out;
    out.reserve(list.size());
    for (const QJsonValue &v : list) {
        if (!v.isObject())
            json::throwWrongKind(kRecord, key, "a list of maps");
        out.append(v.toObject());
    }
    return out;
}

std::optional<QString> optTextForm(const QJsonObject &o, const char *key)
{
    if (json::isMissing(o, key))
        return std::nullopt;
    return json::textForm(o.value(QLatin1String(key)));
}

// Present and non-empty text form, else the fallback.
QString nonEmptyTextForm(const QJsonObject &o, const char *key, const QString &fallback)
{
    const std::optional<QString> v = optTextForm(o, key);
    return v && !v->isEmpty() ? *v : fallback;
}

std::optional<int> readOffsetMinutes(const QJsonObject &o)
{
    if (json::isMissing(o, "premed_offset_minutes"))
        return std::nullopt;
    const QJsonValue v = o.value(QLatin1String("premed_offset_minutes"));
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (d == std::trunc(d) && std::abs(d) <= std::numeric_limits<int>::max())
            return int(d);
    }
    bool ok = false;
    const int n = json::textForm(v).toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

int readRepeatCount(const QJsonObject &o)
{
    if (json::isMissing(o, "repeat_cycle_count"))
        return 0;
    const QJsonValue v = o.value(QLatin1String("repeat_cycle_count"));
    if (!v.isDouble())
        json::throwWrongKind(kRecord, "repeat_cycle_count", "a number");
    const double d = std::trunc(v.toDouble());
    if (!std::isfinite(d))
        return 0;
    return int(std::clamp(d, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

QString unitText(qint64 n, const char *unit)
{
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(unit);
}

} // namespace

Medicine Medicine::fromJson(const QJsonObject &json)
{
    Medicine m;

    const QJsonValue combined = json.value(QLatin1String("combined_medicines"));
    if (combined.isArray()) {
        for (const QJsonObject &element : mapElements(combined.toArray(), "combined_medicines"))
            m.combinedMedicines.append(fromJson(element));
    } else if (const auto single = json::optObject(json, "combined_medicine", kRecord)) {
        m.combinedMedicines.append(fromJson(*single));
    }

    const QJsonValue schedules = json.value(QLatin1String("schedules"));
    if (schedules.isArray()) {
        for (const QJsonObject &element : mapElements(schedules.toArray(), "schedules"))
            m.schedules.append(ScheduleFactory::fromJson(element));
    }

    m.id = optTextForm(json, "id").value_or(QString());
    m.type = json::text(json, "type", QStringLiteral("Tab."), kRecord);
    m.name = json::text(json, "name", QString(), kRecord);
    m.genericName = json::text(json, "generic_name", QString(), kRecord);
    m.composition = json::text(json, "composition", QString(), kRecord);
    m.dosage = json::text(json, "dosage", QString(), kRecord);
    m.duration = json::text(json, "duration", QString(), kRecord);
    m.advice = json::text(json, "advice", QString(), kRecord);
    m.route = json::text(json, "route", QString(), kRecord);
    m.specialInstructions = json::text(json, "special_instructions", QString(), kRecord);
    m.quantity = json::text(json, "quantity", QString(), kRecord);
    m.frequency = json::text(json, "frequency", QString(), kRecord);
    m.interval = json::text(json, "interval", QString(), kRecord);
    m.tillNumber = json::text(json, "till_number", QString(), kRecord);
    m.tillUnit = json::text(json, "till_unit", QString(), kRecord);

    m.premedForId = optTextForm(json, "premed_for_id");
    m.premedCustomText = optTextForm(json, "premed_custom_text");
    m.premedOffsetMinutes = readOffsetMinutes(json);
    m.premedRelation = nonEmptyTextForm(json, "premed_relation", QStringLiteral("before"));
    m.entryKind = nonEmptyTextForm(json, "entry_kind", QStringLiteral("medicine"));
    m.noteStyle = nonEmptyTextForm(json, "note_style", QStringLiteral("plain"));

    m.repeatCycleCount = readRepeatCount(json);
    m.repeatCycleUntilValue = optTextForm(json, "repeat_cycle_until_value").value_or(QString());
    m.repeatCycleUntilUnit = nonEmptyTextForm(json, "repeat_cycle_until_unit", QStringLiteral("মাস"));
    return m;
}

QJsonObject Medicine::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("type"), type);
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("generic_name"), genericName);
    o.insert(QStringLiteral("composition"), composition);
    o.insert(QStringLiteral("duration"), duration);
    o.insert(QStringLiteral("advice"), advice);
    o.insert(QStringLiteral("route"), route);
    o.insert(QStringLiteral("special_instructions"), specialInstructions);
    o.insert(QStringLiteral("quantity"), quantity);
    o.insert(QStringLiteral("frequency"), frequency);
    o.insert(QStringLiteral("interval"), interval);
    o.insert(QStringLiteral("till_number"), tillNumber);
    o.insert(QStringLiteral("till_unit"), tillUnit);
    QJsonArray combined;
    for (const Medicine &c : combinedMedicines)
        combined.append(c.toJson());
    o.insert(QStringLiteral("combined_medicines"), combined);
    if (premedForId)
        o.insert(QStringLiteral("premed_for_id"), *premedForId);
    if (premedOffsetMinutes)
        o.insert(QStringLiteral("premed_offset_minutes"), *premedOffsetMinutes);
    if (premedForId)
        o.insert(QStringLiteral("premed_relation"), premedRelation);
    if (premedCustomText)
        o.insert(QStringLiteral("premed_custom_text"), *premedCustomText);
    if (entryKind != QLatin1String("medicine")) {
        o.insert(QStringLiteral("entry_kind"), entryKind);
        o.insert(QStringLiteral("note_style"), noteStyle);
    }
    if (repeatCycleCount > 0)
        o.insert(QStringLiteral("repeat_cycle_count"), repeatCycleCount);
    if (!repeatCycleUntilValue.isEmpty()) {
        o.insert(QStringLiteral("repeat_cycle_until_value"), repeatCycleUntilValue);
        o.insert(QStringLiteral("repeat_cycle_until_unit"), repeatCycleUntilUnit);
    }
    if (!schedules.isEmpty()) {
        QJsonArray list;
        for (const auto &s : schedules)
            list.append(s->toJson());
        o.insert(QStringLiteral("schedules"), list);
    }
    o.insert(QStringLiteral("dosage"), dosage);
    return o;
}

Medicine Medicine::note(const QString &id)
{
    Medicine m;
    m.id = id;
    m.entryKind = QStringLiteral("note");
    return m;
}

Medicine Medicine::copyWith(const Changes &c) const
{
    Medicine m = *this;
    if (c.advice)
        m.advice = *c.advice;
    if (c.combinedMedicines)
        m.combinedMedicines = *c.combinedMedicines;
    if (c.dosage)
        m.dosage = *c.dosage;
    if (c.id)
        m.id = *c.id;
    if (c.name)
        m.name = *c.name;
    if (c.noteStyle)
        m.noteStyle = *c.noteStyle;
    if (c.premedRelation)
        m.premedRelation = *c.premedRelation;
    if (c.schedules)
        m.schedules = *c.schedules;
    if (c.type)
        m.type = *c.type;
    if (c.clearPremed) {
        m.premedForId.reset();
        m.premedOffsetMinutes.reset();
        m.premedCustomText.reset();
    } else {
        if (c.premedForId)
            m.premedForId = c.premedForId;
        if (c.premedOffsetMinutes)
            m.premedOffsetMinutes = c.premedOffsetMinutes;
        if (c.premedCustomText)
            m.premedCustomText = c.premedCustomText;
    }
    return m;
}

QString Medicine::schedulesDisplayString() const
{
    if (schedules.isEmpty())
        return dosage;
    QStringList pieces;
    for (qsizetype i = 0; i < schedules.size(); ++i) {
        const BaseSchedule &s = *schedules[i];
        QString piece = s.getDisplayString();
        const QString duration = s.getDurationString();
        if (!duration.isEmpty())
            piece += QStringLiteral(" (") + duration + QLatin1Char(')');
        if (i > 0 && s.showTarapor())
            piece.prepend(QStringLiteral("তারপর "));
        pieces.append(piece);
    }
    return pieces.join(QStringLiteral(", "));
}

QString Medicine::premedOffsetDisplay() const
{
    if (!premedOffsetMinutes || *premedOffsetMinutes <= 0)
        return QString();
    const qint64 m = *premedOffsetMinutes;
    constexpr qint64 kYear = 525600, kMonth = 43200, kDay = 1440, kHour = 60;
    if (m >= kYear && m % kYear == 0)
        return unitText(m / kYear, "বছর");
    if (m >= kMonth && m % kMonth == 0)
        return unitText(m / kMonth, "মাস");
    if (m >= kDay && m % kDay == 0)
        return unitText(m / kDay, "দিন");
    if (m >= kHour && m % kHour == 0)
        return unitText(m / kHour, "ঘণ্টা");
    return unitText(m, "মিনিট");
}

} // namespace orvanta
