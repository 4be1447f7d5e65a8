#include "models/examination/quick_exam_state.h"

#include "models/json_reading.h"

#include <QJsonArray>

#include <algorithm>

namespace orvanta {

namespace {

const QLatin1Char kSep('|');

QString sectionKey(const QString &systemId, const QString &sectionId)
{
    return systemId + kSep + sectionId;
}

} // namespace

std::optional<QuickExamMark> QuickExamState::markFor(const QString &systemId, const QString &sectionId,
                                                     const QString &label) const
{
    if (const QuickExamMark *m = marks.find(QuickExamCatalog::markId(systemId, sectionId, label)))
        return *m;
    return std::nullopt;
}

void QuickExamState::toggle(const QString &systemId, const QString &sectionId, const QuickExamItem &item)
{
    const QString id = QuickExamCatalog::markId(systemId, sectionId, item.label);
    if (marks.remove(id))
        return;
    marks.insert(id, QuickExamMark(!item.normal));
}

void QuickExamState::setQualifier(const QString &systemId, const QString &sectionId, const QString &label,
                                  const QString &qualifierLabel, const QString &option)
{
    const QString id = QuickExamCatalog::markId(systemId, sectionId, label);
    const QuickExamMark *existing = marks.find(id);
    const QuickExamMark mark = existing ? *existing : QuickExamMark(true);

    QuickExamMark::Qualifiers qualifiers = mark.qualifiers;
    const QString *chosen = qualifiers.find(qualifierLabel);
    if (chosen && *chosen == option)
        qualifiers.remove(qualifierLabel);
    else
        qualifiers.insert(qualifierLabel, option);
    marks.insert(id, mark.copyWith(std::move(qualifiers)));
}

void QuickExamState::addCustom(const QString &systemId, const QString &sectionId, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    QStringList &list = custom[sectionKey(systemId, sectionId)];
    if (!list.contains(trimmed))
        list.append(trimmed);
}

void QuickExamState::removeCustom(const QString &systemId, const QString &sectionId, const QString &text)
{
    if (QStringList *list = custom.find(sectionKey(systemId, sectionId)))
        list->removeOne(text);
}

bool QuickExamState::sectionTouched(const QString &systemId, const QString &sectionId) const
{
    const QString key = sectionKey(systemId, sectionId);
    const QString prefix = key + kSep;
    for (const auto &[id, mark] : marks) {
        if (id.startsWith(prefix))
            return true;
    }
    const QStringList *list = custom.find(key);
    return list && !list->isEmpty();
}

void QuickExamState::markSystemNormal(const QString &systemId)
{
    const QuickExamSystem *system = QuickExamCatalog::systemFor(systemId);
    if (!system)
        return;
    for (const QuickExamSection &section : system->sections) {
        if (sectionTouched(system->id, section.id))
            continue;
        // Only the first normal finding is a candidate: a later one would say less than the
        // doctor expects from "normal" for this section.
        const auto first = std::find_if(section.items.begin(), section.items.end(),
                                        [](const QuickExamItem &i) { return i.normal; });
        if (first == section.items.end() || first->bindingKey)
            continue;
        marks.insert(QuickExamCatalog::markId(system->id, section.id, first->label), QuickExamMark(false));
    }
}

void QuickExamState::markAllNormal()
{
    for (const QuickExamSystem &system : QuickExamCatalog::systems())
        markSystemNormal(system.id);
}

bool QuickExamState::systemHasAbnormal(const QString &systemId) const
{
    const QString prefix = systemId + kSep;
    for (const auto &[id, mark] : marks) {
        if (id.startsWith(prefix) && mark.abnormal)
            return true;
    }
    return false;
}

QStringList QuickExamState::touchedSystems() const
{
    QStringList out;
    auto add = [&out](const QString &key) {
        const qsizetype bar = key.indexOf(kSep);
        if (bar <= 0)
            return;
        const QString system = key.left(bar);
        if (!out.contains(system))
            out.append(system);
    };
    for (const auto &[id, mark] : marks)
        add(id);
    for (const auto &[key, list] : custom) {
        if (!list.isEmpty())
            add(key);
    }
    return out;
}

int QuickExamState::abnormalCount() const
{
    int n = 0;
    for (const auto &[id, mark] : marks)
        n += mark.abnormal ? 1 : 0;
    return n;
}

bool QuickExamState::isEmpty() const
{
    if (!marks.isEmpty())
        return false;
    for (const auto &[key, list] : custom) {
        if (!list.isEmpty())
            return false;
    }
    return true;
}

QStringList QuickExamState::noteLines() const
{
    QStringList lines;
    for (const QuickExamSystem &system : QuickExamCatalog::systems()) {
        QStringList sentences;
        for (const QuickExamSection &section : system.sections) {
            QStringList phrases;
            for (const QuickExamItem &item : section.items) {
                const QuickExamMark *mark = marks.find(QuickExamCatalog::markId(system.id, section.id, item.label));
                if (!mark)
                    continue;
                QString phrase = item.label.toLower();
                QStringList chosen;
                for (const auto &[label, option] : mark->qualifiers) {
                    if (!option.isEmpty())
                        chosen.append(option);
                }
                if (!chosen.isEmpty())
                    phrase += QStringLiteral(" (") + chosen.join(QStringLiteral(", ")) + QLatin1Char(')');
                phrases.append(phrase);
            }
            if (const QStringList *free = custom.find(sectionKey(system.id, section.id)))
                phrases.append(*free);
            if (!phrases.isEmpty())
                sentences.append(section.label + QStringLiteral(": ") + phrases.join(QStringLiteral(", "))
                                 + QLatin1Char('.'));
        }
        if (!sentences.isEmpty())
            lines.append(system.label + QStringLiteral(" — ") + sentences.join(QLatin1Char(' ')));
    }
    return lines;
}

QJsonObject QuickExamState::toJson() const
{
    QJsonObject markMap;
    for (const auto &[id, mark] : marks) {
        QJsonObject m;
        m.insert(QStringLiteral("v"), mark.abnormal ? QStringLiteral("a") : QStringLiteral("n"));
        if (!mark.qualifiers.isEmpty()) {
            QJsonObject q;
            for (const auto &[label, option] : mark.qualifiers)
                q.insert(label, option);
            m.insert(QStringLiteral("q"), q);
        }
        markMap.insert(id, m);
    }
    QJsonObject customMap;
    for (const auto &[key, list] : custom) {
        if (!list.isEmpty())
            customMap.insert(key, QJsonArray::fromStringList(list));
    }
    return QJsonObject{{QStringLiteral("marks"), markMap}, {QStringLiteral("custom"), customMap}};
}

QuickExamState QuickExamState::fromJson(const QJsonObject &json)
{
    QuickExamState state;
    const QJsonValue markValue = json.value(QLatin1String("marks"));
    if (markValue.isObject()) {
        const QJsonObject markMap = markValue.toObject();
        for (auto it = markMap.begin(); it != markMap.end(); ++it) {
            if (!it.value().isObject())
                continue;
            const QJsonObject m = it.value().toObject();
            // Anything but an explicit "n" reads as abnormal, the safer side for a finding.
            const QJsonValue v = m.value(QLatin1String("v"));
            const bool normal = !v.isUndefined() && json::textForm(v) == QLatin1String("n");
            QuickExamMark::Qualifiers qualifiers;
            const QJsonValue q = m.value(QLatin1String("q"));
            if (q.isObject()) {
                const QJsonObject qm = q.toObject();
                for (auto qi = qm.begin(); qi != qm.end(); ++qi) {
                    const QJsonValue option = qi.value();
                    qualifiers.insert(qi.key(), option.isNull() || option.isUndefined()
                                                    ? QStringLiteral("")
                                                    : json::textForm(option));
                }
            }
            state.marks.insert(it.key(), QuickExamMark(!normal, std::move(qualifiers)));
        }
    }
    const QJsonValue customValue = json.value(QLatin1String("custom"));
    if (customValue.isObject()) {
        const QJsonObject customMap = customValue.toObject();
        for (auto it = customMap.begin(); it != customMap.end(); ++it) {
            if (!it.value().isArray())
                continue;
            QStringList list;
            for (const QJsonValue &e : it.value().toArray())
                list.append(json::textForm(e));
            state.custom.insert(it.key(), std::move(list));
        }
    }
    return state;
}

} // namespace orvanta
