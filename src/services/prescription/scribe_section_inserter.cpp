#include "services/prescription/scribe_section_inserter.h"

#include "data/clinical/clinical_reference_catalogue.h"
#include "models/examination/custom_exam_item_block.h"
#include "services/investigations/investigation_catalogue.h"

namespace orvanta {

namespace {

// The history sections in the order a line is looked up in.
const QStringList &historySections()
{
    static const QStringList s{"pastMedical",
                               "drugHistory",
                               "familyHistory",
                               "personalHistory",
                               "socioeconomicHistory",
                               "occupationalHistory",
                               "immunizationHistory",
                               "menstrualHistory",
                               "obstetricHistory",
                               "surgicalHistory",
                               "investigationHistory",
                               "allergy",
                               "sexual",
                               "travel",
                               "oncologic"};
    return s;
}

QString str(const QVariantMap &m, const char *key) { return m.value(QLatin1String(key)).toString(); }

QSet<QString> knownNames(const ClinicalEntryList &entries)
{
    QSet<QString> known;
    for (const auto &e : entries)
        known.insert(str(e, "name").trimmed().toLower());
    return known;
}

QString bulletLines(const ClinicalEntryList &entries, const std::function<QString(const QVariantMap &)> &line)
{
    QStringList lines;
    for (const auto &e : entries)
        if (const QString l = line(e); !l.isEmpty())
            lines.append(l);
    return lines.join(QLatin1Char('\n'));
}

QString historyText(const ClinicalEntryList &entries)
{
    return bulletLines(entries, [](const QVariantMap &e) -> QString { return QStringLiteral("• ") + str(e, "name"); });
}

QString enquiryText(const ClinicalEntryList &entries)
{
    return bulletLines(entries, [](const QVariantMap &e) -> QString {
        const QString note = str(e, "note");
        return QStringLiteral("• ") + str(e, "name") + (note.isEmpty() ? QString() : " (" + note + ")");
    });
}

QString investigationText(const ClinicalEntryList &entries)
{
    return bulletLines(entries, [](const QVariantMap &e) -> QString {
        return str(e, "name").isEmpty() ? QString() : QStringLiteral("• ") + str(e, "name");
    });
}

QString diagnosisText(const QList<DiagnosisEntry> &entries)
{
    QStringList lines;
    for (const auto &e : entries) {
        const QString name = e.value(QStringLiteral("name"));
        const QString code = e.value(QStringLiteral("code"));
        const QString line = code.isEmpty() ? name : name + " (" + code + ")";
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

const scribe_text::MatchIndex &ScribeSectionInserter::_index(const QString &key,
                                                             const std::function<QStringList()> &names) const
{
    auto it = _indexes.find(key);
    if (it == _indexes.end())
        it = _indexes.insert(key, scribe_text::MatchIndex::of(names()));
    return it.value();
}

const QStringList &ScribeSectionInserter::sections()
{
    static const QStringList s{"chiefComplaint", "history",   "systemicEnquiry",
                               "examination",    "diagnosis", "investigation"};
    return s;
}

ScribeSectionInserter::ScribeSectionInserter(Deps deps) : _deps(std::move(deps)), _complaints(_deps.catalogue) {}

QString ScribeSectionInserter::historyForField(const QString &historySection)
{
    static const QHash<QString, QString> tabs{{"pastMedical", "general"},
                                              {"drugHistory", "drug"},
                                              {"familyHistory", "family"},
                                              {"personalHistory", "personal"},
                                              {"socioeconomicHistory", "personal"},
                                              {"occupationalHistory", "occupational"},
                                              {"menstrualHistory", "menstrual"},
                                              {"obstetricHistory", "obsGynae"},
                                              {"surgicalHistory", "surgical"},
                                              {"allergy", "allergy"},
                                              {"sexual", "sexual"},
                                              {"travel", "travel"},
                                              {"oncologic", "oncologic"}};
    return tabs.value(historySection);
}

bool ScribeSectionInserter::insert(ClinicalData &data, const QString &section, const QString &rawText) const
{
    const QString text = rawText.trimmed();
    if (text.isEmpty())
        return false;
    using Inserter = void (ScribeSectionInserter::*)(ClinicalData &, const QString &) const;
    static const QHash<QString, Inserter> route{{"chiefComplaint", &ScribeSectionInserter::insertChiefComplaints},
                                                {"history", &ScribeSectionInserter::insertOtherHistory},
                                                {"systemicEnquiry", &ScribeSectionInserter::insertNegativeHistory},
                                                {"examination", &ScribeSectionInserter::insertExaminationFindings},
                                                {"diagnosis", &ScribeSectionInserter::insertDiagnoses},
                                                {"investigation", &ScribeSectionInserter::insertInvestigations}};
    const auto it = route.constFind(section);
    if (it == route.constEnd())
        return false;
    (this->*it.value())(data, text);
    return true;
}

bool ScribeSectionInserter::insertStructured(ClinicalData &data, const QList<ScribeField> &fields) const
{
    if (fields.isEmpty())
        return false;
    for (const auto &section : sections()) {
        QStringList lines;
        for (const auto &f : fields) {
            if (f.section != section)
                continue;
            if (section == QLatin1String("history") && _deps.router) {
                const QString type = _deps.router->historyTypeFor(f.category.trimmed().toLower());
                if (!type.isEmpty()) {
                    insertHistoryDirect(data, f.value, type);
                    continue;
                }
            }
            if (section == QLatin1String("examination") && _deps.router) {
                const auto route = _deps.router->examRouteFor(f.value);
                if (route && !route->system.isEmpty()) {
                    const QString sub = route->subSection.isEmpty() ? route->canonicalName : route->subSection;
                    lines.append(route->system + QStringLiteral(" — ") + sub + QStringLiteral(": ") + f.value.trimmed());
                    continue;
                }
            }
            lines.append(f.formattedLine());
        }
        if (!lines.isEmpty())
            insert(data, section, lines.join(QLatin1Char('\n')));
    }
    return true;
}

void ScribeSectionInserter::insertChiefComplaints(ClinicalData &data, const QString &text) const
{
    _complaints.insert(data, text);
}

// The section and option name a history line files under: an exact option first, then the
// first section with a fuzzy match, else past medical history under the line itself.
std::pair<QString, QString> ScribeSectionInserter::_historySection(const QString &line) const
{
    if (_deps.catalogue) {
        for (const auto &section : historySections())
            for (const auto &option : _deps.catalogue->historyOptions(section))
                if (option.compare(line, Qt::CaseInsensitive) == 0)
                    return {section, option};
        const auto query = scribe_text::MatchIndex::Query::of(line);
        for (const auto &section : historySections()) {
            const QStringList options = _deps.catalogue->historyOptions(section);
            const int at = _index(QStringLiteral("history:") + section, [&options] { return options; }).best(query);
            if (at >= 0)
                return {section, options.at(at)};
        }
    }
    return {QStringLiteral("pastMedical"), line};
}

void ScribeSectionInserter::_storeHistory(ClinicalData &data, const ClinicalEntryList &entries)
{
    const QString before = historyText(data.historyData.value_or(ClinicalEntryList{}));
    data.history = scribe_text::mergeDisplayText(data.history, before, historyText(entries));
    data.historyData = entries;
}

static QVariantMap historyEntry(const QString &name, const QString &forField)
{
    QVariantMap e{
        {"name", name}, {"value", QString()}, {"forField", forField}, {"duration", QString()}, {"note", QString()}};
    if (forField == QLatin1String("sexual"))
        e.insert(QStringLiteral("excludeFromPrint"), true);
    return e;
}

void ScribeSectionInserter::insertOtherHistory(ClinicalData &data, const QString &text) const
{
    ClinicalEntryList entries = data.historyData.value_or(ClinicalEntryList{});
    QSet<QString> known = knownNames(entries);
    QList<scribe_text::DetailLine> details;
    for (const auto &line : scribe_text::scribeLines(text)) {
        if (const auto detail = scribe_text::parseDetailLine(line, _deps.catalogue)) {
            details.append(*detail);
            continue;
        }
        const auto [section, name] = _historySection(line);
        const QString key = name.trimmed().toLower();
        if (known.contains(key))
            continue;
        known.insert(key);
        entries.append(historyEntry(name, historyForField(section)));
    }
    _storeHistory(data, entries);
    ClinicalEntryList complaints = data.chiefComplaintData.value_or(ClinicalEntryList{});
    if (details.isEmpty() || complaints.isEmpty())
        return;
    _complaints.appendDetails(complaints, details);
    ScribeChiefComplaints::store(data, complaints);
}

void ScribeSectionInserter::insertHistoryDirect(ClinicalData &data, const QString &value,
                                                const QString &historyType) const
{
    const QString name = scribe_text::stripScribePrefix(value.trimmed());
    ClinicalEntryList entries = data.historyData.value_or(ClinicalEntryList{});
    if (name.isEmpty() || knownNames(entries).contains(name.toLower()))
        return;
    entries.append(historyEntry(name, historyForField(historyType)));
    _storeHistory(data, entries);
}

void ScribeSectionInserter::insertNegativeHistory(ClinicalData &data, const QString &text) const
{
    ClinicalEntryList entries = data.systemicEnquiryData.value_or(ClinicalEntryList{});
    QSet<QString> known = knownNames(entries);
    const QStringList options = _deps.catalogue ? _deps.catalogue->systemicEnquiryOptions() : QStringList();
    for (const auto &line : scribe_text::scribeLines(text)) {
        for (const auto &part : scribe_text::splitItems(line)) {
            const int at = _index(QStringLiteral("enquiry"), [&options] { return options; }).best(part);
            const auto hit = at < 0 ? std::nullopt : std::optional<QString>(options.at(at));
            const QString name = hit.value_or(part);
            if (known.contains(name.trimmed().toLower()))
                continue;
            known.insert(name.trimmed().toLower());
            const QString system
                = hit && _deps.catalogue ? _deps.catalogue->systemForOption(*hit).value_or(QString()) : QString();
            entries.append(QVariantMap{{"name", name}, {"system", system}, {"note", QString()}});
        }
    }
    const QString before = enquiryText(data.systemicEnquiryData.value_or(ClinicalEntryList{}));
    data.systemicEnquiry = scribe_text::mergeDisplayText(data.systemicEnquiry, before, enquiryText(entries));
    data.systemicEnquiryData = entries;
}

void ScribeSectionInserter::insertExaminationFindings(ClinicalData &data, const QString &text) const
{
    const QStringList lines = scribe_text::scribeLines(text);
    if (lines.isEmpty())
        return;
    ClinicalEntry record = data.examinationData.value_or(ClinicalEntry{});
    QVariantMap exam = record.value(QStringLiteral("examination")).toMap();
    QStringList findings;
    for (const auto &f : exam.value(QStringLiteral("custom_exam")).toString().split(QLatin1Char('\n')))
        if (!f.trimmed().isEmpty())
            findings.append(f.trimmed());
    for (const auto &line : lines)
        if (!findings.contains(line, Qt::CaseInsensitive))
            findings.append(line);
    exam.insert(QStringLiteral("custom_exam"), findings.join(QLatin1Char('\n')));
    record.insert(QStringLiteral("examination"), exam);
    QList<CustomExamItem> items;
    for (const auto &f : findings)
        items.append({f, QString()});
    record.insert(QStringLiteral("preview"),
                  CustomExamItemBlock::mergePreview(record.value(QStringLiteral("preview")).toString(), items));
    data.examinationData = record;
    // The findings block goes into the examination as it stands, before any tool block, so the
    // doctor's own text and the scores and AI reports stay.
    static const QRegularExpression toolHeading(QStringLiteral("^(Clinical Scores:|\\x{2022} AI ANALYSIS:)"),
                                                QRegularExpression::MultilineOption);
    const auto cut = toolHeading.match(data.examination);
    const qsizetype at = cut.hasMatch() ? cut.capturedStart() : data.examination.size();
    const QString head = CustomExamItemBlock::mergePreview(data.examination.left(at).trimmed(), items);
    const QString tail = data.examination.mid(at).trimmed();
    data.examination = tail.isEmpty() ? head : head + QStringLiteral("\n\n") + tail;
}

void ScribeSectionInserter::insertDiagnoses(ClinicalData &data, const QString &text) const
{
    QList<DiagnosisEntry> entries = data.diagnosisData.value_or(QList<DiagnosisEntry>{});
    QSet<QString> known;
    for (const auto &e : entries)
        known.insert(e.value(QStringLiteral("name")).trimmed().toLower());
    const QList<DiagnosisItem> catalogue = _deps.catalogue ? _deps.catalogue->diagnoses() : QList<DiagnosisItem>{};
    static const QRegularExpression leadingColons(QStringLiteral("^[:\\s]+"));
    for (const auto &line : scribe_text::scribeLines(text)) {
        const bool differential = line.toLower().startsWith(QLatin1String("differential:"));
        const QString query = differential ? line.mid(13).trimmed().remove(leadingColons) : line;
        const int at = _index(QStringLiteral("diagnoses"), [&catalogue] {
                           QStringList names;
                           for (const auto &d : catalogue)
                               names.append(d.name);
                           return names;
                       }).best(query);
        const auto hit = at < 0 ? std::nullopt : std::optional<DiagnosisItem>(catalogue.at(at));
        const QString name = hit ? hit->name : query;
        if (name.trimmed().isEmpty() || known.contains(name.trimmed().toLower()))
            continue;
        known.insert(name.trimmed().toLower());
        entries.append(DiagnosisEntry{{"name", name},
                                      {"code", hit ? hit->code : QString()},
                                      {"query", differential ? "true" : "false"},
                                      {"printWithCode", hit ? "true" : "false"},
                                      {"timeValue", QString()},
                                      {"timeUnit", QString()},
                                      {"note", QString()}});
    }
    const QString before = diagnosisText(data.diagnosisData.value_or(QList<DiagnosisEntry>{}));
    data.diagnosis = scribe_text::mergeDisplayText(data.diagnosis, before, diagnosisText(entries));
    data.diagnosisData = entries;
}

void ScribeSectionInserter::insertInvestigations(ClinicalData &data, const QString &text) const
{
    ClinicalEntryList entries = data.investigationData.value_or(ClinicalEntryList{});
    QSet<QString> known = knownNames(entries);
    const auto catalogue
        = _deps.investigations ? _deps.investigations->allInvestigations() : QList<InvestigationCatalogueItem>{};
    const QString when = _deps.clock().toString(Qt::ISODate);
    static const QRegularExpression coded(QStringLiteral("^(?:LOINC\\s*[:#]?\\s*)?([0-9]+-[0-9])\\s*[:\\-]\\s*(.+)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (const auto &line : scribe_text::scribeLines(text)) {
        if (line.size() < 3)
            continue;
        QString code;
        QString query = line;
        if (const auto m = coded.match(line); m.hasMatch()) {
            code = m.captured(1);
            query = m.captured(2).trimmed();
        }
        const int at = _index(QStringLiteral("investigations"), [&catalogue] {
                           QStringList names;
                           for (const auto &i : catalogue)
                               names.append(i.name);
                           return names;
                       }).best(query);
        const auto hit = at < 0 ? std::nullopt : std::optional<InvestigationCatalogueItem>(catalogue.at(at));
        const QString name = hit ? hit->name : query;
        if (known.contains(name.trimmed().toLower()))
            continue;
        known.insert(name.trimmed().toLower());
        entries.append(QVariantMap{{"name", name},
                                   {"loincCode", hit && !hit->loincCode.isEmpty() ? hit->loincCode : code},
                                   {"category", hit ? hit->category : QString()},
                                   {"date", when},
                                   {"value", QString()},
                                   {"note", QString()}});
    }
    const QString before = investigationText(data.investigationData.value_or(ClinicalEntryList{}));
    data.investigation = scribe_text::mergeDisplayText(data.investigation, before, investigationText(entries));
    data.investigationData = entries;
}

} // namespace orvanta
