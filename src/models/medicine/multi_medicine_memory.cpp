#include "models/medicine/multi_medicine_memory.h"

#include "models/json_error.h"

#include <QJsonArray>
#include <QSet>

namespace orvanta {

namespace {

QString textOf(const QJsonObject &m, const char *key, const char *record)
{
    const QJsonValue v = m.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isString())
        throw FormatError(QStringLiteral("%1: \"%2\" is not a text").arg(QLatin1String(record), QLatin1String(key)));
    return v.toString();
}

QSet<QString> idsOf(const QList<CombinedMedicineEntry> &list)
{
    QSet<QString> ids;
    for (const CombinedMedicineEntry &e : list)
        ids.insert(e.id);
    return ids;
}

} // namespace

QJsonObject CombinedMedicineEntry::toMap() const
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("generic_name"), genericName}};
}

CombinedMedicineEntry CombinedMedicineEntry::fromMap(const QJsonObject &m)
{
    const char *record = "CombinedMedicineEntry";
    return CombinedMedicineEntry{textOf(m, "id", record), textOf(m, "type", record), textOf(m, "name", record),
                                 textOf(m, "generic_name", record)};
}

MultiMedicineMemory MultiMedicineMemory::copyWith(bool isDefaultValue, std::optional<QDateTime> savedAtValue) const
{
    MultiMedicineMemory m = *this;
    m.isDefault = isDefaultValue;
    if (savedAtValue)
        m.savedAt = *savedAtValue;
    return m;
}

QJsonObject MultiMedicineMemory::toMap() const
{
    QJsonArray companions;
    for (const CombinedMedicineEntry &e : combinedMedicines)
        companions.append(e.toMap());
    return QJsonObject{{QStringLiteral("primary_medicine_id"), primaryId},
                       {QStringLiteral("primary_medicine_name"), primaryName},
                       {QStringLiteral("primary_medicine_generic"), primaryGeneric},
                       {QStringLiteral("combined_medicines"), companions},
                       {QStringLiteral("saved_at"), savedAt.toString(Qt::ISODateWithMs)},
                       {QStringLiteral("is_default"), isDefault}};
}

MultiMedicineMemory MultiMedicineMemory::fromMap(const QJsonObject &m, const QDateTime &now)
{
    const char *record = "MultiMedicineMemory";
    MultiMedicineMemory out;
    out.primaryId = textOf(m, "primary_medicine_id", record);
    out.primaryName = textOf(m, "primary_medicine_name", record);
    out.primaryGeneric = textOf(m, "primary_medicine_generic", record);
    const QJsonValue list = m.value(QStringLiteral("combined_medicines"));
    if (!list.isUndefined() && !list.isNull()) {
        if (!list.isArray())
            throw FormatError(QStringLiteral("MultiMedicineMemory: \"combined_medicines\" is not a list"));
        for (const QJsonValue &e : list.toArray()) {
            if (!e.isObject())
                throw FormatError(QStringLiteral("MultiMedicineMemory: a combined medicine is not a map"));
            out.combinedMedicines.append(CombinedMedicineEntry::fromMap(e.toObject()));
        }
    }
    out.savedAt = QDateTime::fromString(textOf(m, "saved_at", record), Qt::ISODateWithMs);
    if (!out.savedAt.isValid())
        out.savedAt = now;
    const QJsonValue flag = m.value(QStringLiteral("is_default"));
    if (!flag.isUndefined() && !flag.isNull() && !flag.isBool())
        throw FormatError(QStringLiteral("MultiMedicineMemory: \"is_default\" is not a boolean"));
    out.isDefault = flag.toBool(false);
    return out;
}

QString MultiMedicineMemory::displayCombination() const
{
    QString out = primaryName;
    for (const CombinedMedicineEntry &e : combinedMedicines)
        out += QStringLiteral(" + ") + e.displayName();
    return out;
}

bool MultiMedicineMemory::containsMedicine(const QString &query) const
{
    const QString q = query.toLower();
    if (primaryId.toLower() == q || primaryGeneric.toLower().contains(q) || primaryName.toLower().contains(q))
        return true;
    for (const CombinedMedicineEntry &e : combinedMedicines)
        if (e.id.toLower() == q || e.genericName.toLower().contains(q) || e.name.toLower().contains(q))
            return true;
    return false;
}

bool MultiMedicineMemory::sameCombination(const QList<CombinedMedicineEntry> &a, const QList<CombinedMedicineEntry> &b)
{
    return a.size() == b.size() && idsOf(a) == idsOf(b);
}

} // namespace orvanta
