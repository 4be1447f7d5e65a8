#include "services/sync/wire/medicine_wire_mapping.h"

#include "services/sync/wire/wire_reading.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

namespace orvanta {

namespace {

constexpr int kServerColumn = 20;

QJsonValue textOrNull(const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }

QString quoted(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

QString textOr(const QJsonValue &v, const QString &fallback)
{
    return wire::absent(v) ? fallback : lenient::textOrEmpty(v);
}

std::optional<qint64> optInteger(const QJsonValue &v)
{
    if (wire::absent(v))
        return std::nullopt;
    if (v.isDouble() && v.toDouble() == double(qint64(v.toDouble())))
        return qint64(v.toDouble());
    bool ok = false;
    const qint64 n = lenient::textOrEmpty(v).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// The optional parts of a line: premedication, note, repeat cycle, combined medicines.
void insertExtras(QJsonObject &o, const SavedMedicine &m)
{
    if (m.premedForId) {
        o.insert(QStringLiteral("premed_for_id"), *m.premedForId);
        o.insert(QStringLiteral("premed_relation"), textOrNull(m.premedRelation));
    }
    if (m.premedOffsetMinutes)
        o.insert(QStringLiteral("premed_offset_minutes"), *m.premedOffsetMinutes);
    if (m.premedCustomText)
        o.insert(QStringLiteral("premed_custom_text"), *m.premedCustomText);
    if (m.isNote()) {
        o.insert(QStringLiteral("entry_kind"), QStringLiteral("note"));
        o.insert(QStringLiteral("note_style"), m.noteStyle.value_or(QStringLiteral("plain")));
    }
    if (m.repeatCycleCount && *m.repeatCycleCount > 0)
        o.insert(QStringLiteral("repeat_cycle_count"), *m.repeatCycleCount);
    if (m.repeatCycleUntilValue && !m.repeatCycleUntilValue->isEmpty()) {
        o.insert(QStringLiteral("repeat_cycle_until_value"), *m.repeatCycleUntilValue);
        o.insert(QStringLiteral("repeat_cycle_until_unit"), m.repeatCycleUntilUnit.value_or(QStringLiteral("মাস")));
    }
    QJsonArray combined;
    for (const auto &c : m.combinedMedicines)
        if (c)
            combined.append(QJsonObject{{QStringLiteral("type"), c->type},
                                        {QStringLiteral("name"), c->name},
                                        {QStringLiteral("generic_name"), c->genericName}});
    o.insert(QStringLiteral("combined_medicines"), combined);
}

} // namespace

std::optional<QString> MedicineWireMapping::syncMedicineVarchar20(const QString &text, bool hasSchedules)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("?"))
        return std::nullopt;
    if (t.size() <= kServerColumn)
        return t;
    // With schedules the full text travels in them; without, the cut text is all the server
    // can hold — the local line keeps it all.
    if (hasSchedules)
        return std::nullopt;
    return t.left(kServerColumn);
}

QString MedicineWireMapping::keepFullMedicineText(const QString &local, const QString &server)
{
    const QString l = local.trimmed();
    const QString s = server.trimmed();
    if (l.size() > kServerColumn && (s.isEmpty() || (s.size() <= kServerColumn && l.startsWith(s))))
        return local;
    return server;
}

QJsonObject MedicineWireMapping::savedMedicineToJson(const SavedMedicine &m)
{
    const bool hasSchedules = !m.schedulesJson.isEmpty();
    auto v20 = [hasSchedules](const QString &t) {
        const auto r = syncMedicineVarchar20(t, hasSchedules);
        return r ? QJsonValue(*r) : QJsonValue(QJsonValue::Null);
    };
    QJsonObject o;
    o.insert(QStringLiteral("type"), syncMedicineVarchar20(m.type, false).value_or(m.type));
    o.insert(QStringLiteral("name"), m.name);
    o.insert(QStringLiteral("generic_name"), m.genericName);
    o.insert(QStringLiteral("composition"), m.composition);
    o.insert(QStringLiteral("duration"), m.duration);
    o.insert(QStringLiteral("advice"), m.advice);
    o.insert(QStringLiteral("quantity"), v20(m.quantity));
    o.insert(QStringLiteral("frequency"), v20(m.frequency));
    o.insert(QStringLiteral("route"), v20(m.route));
    o.insert(QStringLiteral("special_instructions"), v20(m.specialInstructions));
    o.insert(QStringLiteral("interval"), v20(m.interval));
    o.insert(QStringLiteral("till_number"), v20(m.tillNumber));
    o.insert(QStringLiteral("till_unit"), v20(m.tillUnit));
    insertExtras(o, m);

    QString dosage = m.dosage;
    if (hasSchedules) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(m.schedulesJson.toUtf8(), &error);
        if (error.error == QJsonParseError::NoError && doc.isArray()) {
            o.insert(QStringLiteral("schedules"), doc.array());
            const QString display = m.toMedicine().schedulesDisplayString();
            if (!display.isEmpty())
                dosage = display;
            qDebug().noquote() << "📦 Medicine" << quoted(m.name) << ": sending schedules + dosage=" + quoted(display);
        } else {
            qDebug().noquote() << "⚠️ Medicine" << quoted(m.name)
                               << ": schedulesJson parse failed, using legacy dosage";
        }
    }
    o.insert(QStringLiteral("dosage"), dosage);
    return o;
}

std::shared_ptr<SavedMedicine> MedicineWireMapping::medicineFromJson(const QJsonObject &m)
{
    auto out = std::make_shared<SavedMedicine>();
    out->id = textOr(m.value(QStringLiteral("id")), QString::number(QDateTime::currentMSecsSinceEpoch()));
    out->type = textOr(m.value(QStringLiteral("type")), QStringLiteral("Tab."));
    out->name = textOr(m.value(QStringLiteral("name")), QString());
    out->genericName = textOr(m.value(QStringLiteral("generic_name")), QString());
    out->composition = textOr(m.value(QStringLiteral("composition")), QString());
    out->dosage = textOr(m.value(QStringLiteral("dosage")), QString());
    out->duration = textOr(m.value(QStringLiteral("duration")), QString());
    out->advice = textOr(m.value(QStringLiteral("advice")), QString());
    out->quantity = textOr(m.value(QStringLiteral("quantity")), QStringLiteral("টি"));
    out->frequency = textOr(m.value(QStringLiteral("frequency")), QString());
    out->route = textOr(m.value(QStringLiteral("route")), QString());
    out->specialInstructions = textOr(m.value(QStringLiteral("special_instructions")), QString());
    out->interval = textOr(m.value(QStringLiteral("interval")), QString());
    out->tillNumber = textOr(m.value(QStringLiteral("till_number")), QString());
    out->tillUnit = textOr(m.value(QStringLiteral("till_unit")), QString());
    const QJsonValue schedules = m.value(QStringLiteral("schedules"));
    out->schedulesJson = schedules.isArray() ? lenient::textOrEmpty(schedules) : QString();
    out->premedForId = lenient::textForm(m.value(QStringLiteral("premed_for_id")));
    out->premedOffsetMinutes = optInteger(m.value(QStringLiteral("premed_offset_minutes")));
    const QString relation = textOr(m.value(QStringLiteral("premed_relation")), QString());
    out->premedRelation = relation.isEmpty() ? QStringLiteral("before") : relation;
    out->premedCustomText = lenient::textForm(m.value(QStringLiteral("premed_custom_text")));
    out->entryKind = lenient::textForm(m.value(QStringLiteral("entry_kind")));
    out->noteStyle = lenient::textForm(m.value(QStringLiteral("note_style")));
    out->repeatCycleCount = optInteger(m.value(QStringLiteral("repeat_cycle_count")));
    out->repeatCycleUntilValue = lenient::textForm(m.value(QStringLiteral("repeat_cycle_until_value")));
    out->repeatCycleUntilUnit = lenient::textForm(m.value(QStringLiteral("repeat_cycle_until_unit")));
    return out;
}

} // namespace orvanta
