#include "services/prescription/scribe_chief_complaints.h"

namespace orvanta {

using scribe_text::DetailLine;
using scribe_text::Duration;

namespace {

QString text(const QVariantMap &entry, const char *key) { return entry.value(QLatin1String(key)).toString(); }

QString durationLine(const QString &duration) { return QStringLiteral("Duration: ") + duration; }

} // namespace

std::optional<SymptomProtocol> ScribeChiefComplaints::_resolve(const QString &name) const
{
    if (!_catalogue)
        return std::nullopt;
    if (auto p = _catalogue->symptomProtocol(name))
        return p;
    if (!_protocolIndex) {
        QStringList names;
        for (const auto &[key, p] : _catalogue->symptomProtocols()) {
            _protocols.append(p);
            names.append(p.nameEn);
        }
        _protocolIndex = scribe_text::MatchIndex::of(names);
    }
    const int at = _protocolIndex->best(name);
    return at < 0 ? std::nullopt : std::optional(_protocols.at(at));
}

int ScribeChiefComplaints::ensure(ClinicalEntryList &entries, QSet<QString> &known, const QString &rawName,
                                  const std::optional<Duration> &duration) const
{
    const QString name = scribe_text::stripScribePrefix(rawName).trimmed();
    if (name.isEmpty())
        return -1;
    const auto protocol = _resolve(name);
    const QString stored = protocol ? protocol->nameEn : name;
    const QString key = stored.trimmed().toLower();
    for (int i = 0; i < entries.size(); ++i)
        if (text(entries.at(i), "name").trimmed().toLower() == key)
            return i;
    if (known.contains(key))
        return -1;
    known.insert(key);
    QVariantMap entry{{"name", stored},
                      {"value", duration ? duration->number : QString()},
                      {"forField", QString()},
                      {"duration", duration ? duration->displayUnit : QString()},
                      {"note", QString()}};
    if (protocol) {
        QVariantMap detail{{"symptomId", protocol->id},
                           {"symptomEn", protocol->nameEn},
                           {"symptomBn", protocol->nameBn},
                           {"category", protocol->category},
                           {"icd10", protocol->icd10},
                           {"durationNumber", duration ? duration->number : QString()},
                           {"durationUnit", duration ? duration->unit : QStringLiteral("day")}};
        if (protocol->snomedCtId)
            detail.insert(QStringLiteral("snomedCtId"), *protocol->snomedCtId);
        entry.insert(QStringLiteral("symptomDetail"), detail);
    }
    entries.append(entry);
    return int(entries.size() - 1);
}

void ScribeChiefComplaints::_insertItem(const QString &item, ClinicalEntryList &entries, QSet<QString> &known,
                                        QString &last, QList<DetailLine> &details) const
{
    if (auto detail = scribe_text::parseDetailLine(item, _catalogue)) {
        if (detail->target.isEmpty())
            detail->target = last;
        if (!detail->target.isEmpty())
            ensure(entries, known, detail->target, scribe_text::parseDuration(detail->line));
        details.append(*detail);
        return;
    }
    static const QRegularExpression dash(QStringLiteral("\\s[-\\x{2013}]\\s"));
    static const QRegularExpression forSince(QStringLiteral("^(.+?)\\s+(?:for|since)\\s+(.+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString head = item;
    QString remark;
    std::optional<Duration> duration;
    if (const auto m = dash.match(item); m.hasMatch()) {
        head = item.left(m.capturedStart()).trimmed();
        remark = item.mid(m.capturedEnd()).trimmed();
        if ((duration = scribe_text::parseDuration(remark))) {
            details.append({durationLine(remark), head});
            remark.clear();
        }
    }
    if (const auto m = forSince.match(head);
        m.hasMatch() && _catalogue && _catalogue->symptomProtocol(m.captured(1).trimmed())) {
        const QString rest = m.captured(2).trimmed();
        head = m.captured(1).trimmed();
        duration = scribe_text::parseDuration(rest);
        if (duration)
            details.append({durationLine(rest), head});
    }
    const int index = ensure(entries, known, head, duration);
    if (index < 0)
        return;
    last = text(entries.at(index), "name");
    if (last.isEmpty())
        last = head;
    if (!remark.isEmpty())
        details.append({remark, head});
}

void ScribeChiefComplaints::insert(ClinicalData &data, const QString &input) const
{
    ClinicalEntryList entries = data.chiefComplaintData.value_or(ClinicalEntryList{});
    QSet<QString> known;
    for (const auto &e : entries)
        known.insert(text(e, "name").trimmed().toLower());
    QString last;
    QList<DetailLine> details;
    for (const auto &line : scribe_text::scribeLines(input)) {
        QStringList items = scribe_text::splitItems(line);
        if (items.isEmpty())
            items.append(line);
        for (const auto &item : items)
            _insertItem(item, entries, known, last, details);
    }
    appendDetails(entries, details);
    store(data, entries);
}

int ScribeChiefComplaints::findIndex(const ClinicalEntryList &entries, const QString &target)
{
    const QString t = target.trimmed().toLower();
    if (!t.isEmpty())
        for (int i = 0; i < entries.size(); ++i)
            if (text(entries.at(i), "name").trimmed().toLower() == t)
                return i;
    for (int i = 0; i < entries.size(); ++i)
        if (text(entries.at(i), "name").trimmed().toLower() == QLatin1String("fever"))
            return i;
    return 0;
}

void ScribeChiefComplaints::appendDetails(ClinicalEntryList &entries, const QList<DetailLine> &details) const
{
    if (entries.isEmpty())
        return;
    for (const auto &detail : details) {
        const QString line = detail.line.trimmed();
        if (line.isEmpty())
            continue;
        const int index = findIndex(entries, detail.target);
        QVariantMap entry = entries.at(index);
        QStringList notes;
        for (const auto &n : text(entry, "note").trimmed().split(QLatin1Char('\n')))
            if (!n.trimmed().isEmpty())
                notes.append(n.trimmed());
        QVariantMap symptom = entry.value(QStringLiteral("symptomDetail")).toMap();
        const auto duration = scribe_text::isDurationDetailLine(line) ? scribe_text::parseDuration(line) : std::nullopt;
        if (duration) {
            entry.insert(QStringLiteral("value"), duration->number);
            entry.insert(QStringLiteral("duration"), duration->displayUnit);
            symptom.insert(QStringLiteral("durationNumber"), duration->number);
            symptom.insert(QStringLiteral("durationUnit"), duration->unit.isEmpty() ? "day" : duration->unit);
            notes.removeIf([](const QString &n) { return scribe_text::isDurationDetailLine(n); });
        } else if (!notes.contains(line, Qt::CaseInsensitive)) {
            notes.append(line);
        }
        entry.insert(QStringLiteral("note"), notes.join(QLatin1Char('\n')));
        if (!symptom.isEmpty())
            entry.insert(QStringLiteral("symptomDetail"), symptom);
        entries[index] = entry;
    }
}

QString ScribeChiefComplaints::displayText(const ClinicalEntryList &entries)
{
    QStringList lines;
    for (const auto &e : entries) {
        QString line = QStringLiteral("• ") + text(e, "name");
        if (!text(e, "value").isEmpty() && !text(e, "duration").isEmpty())
            line += QStringLiteral(" - ") + text(e, "value") + QLatin1Char(' ') + text(e, "duration");
        if (!text(e, "note").isEmpty())
            line += QStringLiteral(" (") + text(e, "note") + QLatin1Char(')');
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

void ScribeChiefComplaints::store(ClinicalData &data, const ClinicalEntryList &entries)
{
    const QString before = displayText(data.chiefComplaintData.value_or(ClinicalEntryList{}));
    data.chiefComplaint = scribe_text::mergeDisplayText(data.chiefComplaint, before, displayText(entries));
    data.chiefComplaintData = entries;
}

} // namespace orvanta
