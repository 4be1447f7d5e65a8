#include "services/clinical/plan_investigation_bridge.h"

#include <QSet>

namespace orvanta {

namespace {

QString matchKey(const QString &name)
{
    QString key;
    for (const QChar c : name)
        if (!c.isSpace())
            key.append(c.toCaseFolded());
    return key;
}

// The typed investigation text as items: one per non-blank line, without its bullet.
ClinicalEntryList itemsFromText(const QString &text)
{
    ClinicalEntryList out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QChar(0x2022)) || line.startsWith(QLatin1Char('-')))
            line = line.mid(1).trimmed();
        if (!line.isEmpty())
            out.append({{QStringLiteral("name"), line}});
    }
    return out;
}

} // namespace

QString PlanInvestigationBridge::investigationText(const ClinicalEntryList &items)
{
    QStringList entries;
    for (const auto &item : items) {
        const QString value = item.value(QStringLiteral("value")).toString();
        const QString note = item.value(QStringLiteral("note")).toString();
        entries.append(item.value(QStringLiteral("name")).toString()
                       + (value.isEmpty() ? QString() : QStringLiteral(" - ") + value)
                       + (note.isEmpty() ? QString() : QStringLiteral(" (") + note + QLatin1Char(')')));
    }
    return entries.isEmpty() ? QString() : QStringLiteral("• ") + entries.join(QStringLiteral("\n• "));
}

PlanInvestigationBridge::Result PlanInvestigationBridge::addMissingTests(ClinicalData &data,
                                                                         const QStringList &testNames)
{
    ClinicalEntryList items = data.investigationData ? *data.investigationData : itemsFromText(data.investigation);
    QSet<QString> ordered;
    for (const auto &item : items)
        ordered.insert(matchKey(item.value(QStringLiteral("name")).toString()));

    Result result;
    QSet<QString> seen;
    for (const QString &raw : testNames) {
        const QString name = raw.trimmed();
        const QString key = matchKey(name);
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        if (ordered.contains(key)) {
            result.alreadyPresent.append(name);
            continue;
        }
        items.append({{QStringLiteral("name"), name}});
        result.added.append(name);
    }
    if (!result.added.isEmpty()) {
        data.investigationData = items;
        data.investigation = investigationText(items);
    }
    return result;
}

} // namespace orvanta
