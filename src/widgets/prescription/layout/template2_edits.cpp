#include "widgets/prescription/layout/template2_edits.h"

#include "services/clinical/chief_complaint_details.h"
#include "services/clinical/clinical_section_texts.h"
#include "services/clinical/history_items.h"
#include "services/prescription/prescription_workspace_state.h"

namespace orvanta {

namespace {

using Texts = ClinicalSectionTexts;

QString textOf(const QVariantMap &m, const char *key) { return m.value(QLatin1String(key)).toString(); }

bool valid(int index, qsizetype count) { return index >= 0 && index < count; }

std::optional<ClinicalEntryList> noneWhenEmpty(const ClinicalEntryList &list)
{
    return list.isEmpty() ? std::nullopt : std::optional(list);
}

// The section text a plain-line move writes back; none for sections without one.
QString *textField(Template2SectionId id, ClinicalData &c)
{
    switch (id) {
    case Template2SectionId::systemicEnquiry: return &c.systemicEnquiry;
    case Template2SectionId::comorbidities: return &c.comorbidities;
    case Template2SectionId::history: return &c.history;
    case Template2SectionId::examination: return &c.examination;
    case Template2SectionId::diagnosis: return &c.diagnosis;
    case Template2SectionId::investigation: return &c.investigation;
    case Template2SectionId::plan: return &c.plan;
    case Template2SectionId::otNote: return &c.otNotes;
    case Template2SectionId::treatmentPlan: return &c.treatmentPlan;
    case Template2SectionId::riskFactor: return &c.riskFactor;
    case Template2SectionId::notes: return &c.notes;
    default: return nullptr;
    }
}

std::optional<ClinicalEntryList> *structuredField(Template2SectionId id, ClinicalData &c)
{
    switch (id) {
    case Template2SectionId::systemicEnquiry: return &c.systemicEnquiryData;
    case Template2SectionId::comorbidities: return &c.comorbiditiesData;
    case Template2SectionId::history: return &c.historyData;
    case Template2SectionId::investigation: return &c.investigationData;
    case Template2SectionId::riskFactor: return &c.riskFactorData;
    default: return nullptr;
    }
}

QString systemicEnquiryText(const ClinicalEntryList &entries)
{
    QStringList lines;
    for (const QVariantMap &e : entries)
        lines.append(Texts::nameWithNote(textOf(e, "name"), textOf(e, "note")));
    return Texts::bulletText(lines);
}

QString diagnosisText(const QList<DiagnosisEntry> &entries)
{
    QStringList lines;
    for (const DiagnosisEntry &e : entries)
        lines.append(Texts::rowText(Texts::diagnosisStoredLine(e)));
    return Texts::bulletText(lines);
}

} // namespace

void Template2Edits::reorderLine(Template2SectionId id, int from, int to)
{
    QStringList lines = template2::sectionLines(id, _state, _standalone);
    const int count = int(lines.size());
    if (!valid(from, count) || !valid(to, count) || from == to)
        return;
    lines.move(from, to);
    switch (id) {
    case Template2SectionId::referral: {
        QList<ReferralSelection> selections = _state.referralSelections();
        if (selections.size() == count) {
            selections.move(from, to);
            _state.setReferralSelections(selections);
        }
        return;
    }
    case Template2SectionId::followUp: {
        // The follow-up date's line stays first; only the items below it move.
        const int k = _state.followUpDateString().value_or(QString()).trimmed().isEmpty() ? 0 : 1;
        QStringList items = _state.followUpItems();
        if (from - k >= 0 && to - k >= 0 && from - k < items.size() && to - k < items.size()) {
            items.move(from - k, to - k);
            _state.setFollowUpItems(items);
        }
        return;
    }
    case Template2SectionId::advice: {
        QStringList advice = _state.adviceLines();
        if (advice.size() == count) {
            advice.move(from, to);
            _state.setAdvice(advice);
        }
        return;
    }
    default:
        break;
    }
    _state.editClinicalData(template2::styleKey(id), [&](ClinicalData &c) {
        if (auto *list = structuredField(id, c); list && *list && (*list)->size() == count)
            (*list)->move(from, to);
        if (QString *text = textField(id, c))
            *text = lines.join(QLatin1Char('\n'));
    });
}

void Template2Edits::removeNoteLine(int index)
{
    QStringList pieces = template2::splitLines(_state.clinicalData().notes);
    if (!valid(index, pieces.size()))
        return;
    pieces.removeAt(index);
    _state.editClinicalData(QStringLiteral("notes"),
                            [&](ClinicalData &c) { c.notes = pieces.join(QLatin1Char('\n')); });
}

void Template2Edits::reorderChiefComplaints(int from, int rawTo)
{
    ClinicalEntryList list = _state.clinicalData().chiefComplaintData.value_or(ClinicalEntryList{});
    if (!valid(from, list.size()))
        return;
    Texts::move(list, from, Texts::dropIndex(from, rawTo));
    // The text as the clinical panel writes it after a move, durations and details included.
    _state.editClinicalData(QStringLiteral("chiefComplaint"), [&](ClinicalData &c) {
        c.chiefComplaintData = list;
        c.chiefComplaint = ChiefComplaintDetails::summaryText(list);
    });
}

void Template2Edits::removeChiefComplaint(int index)
{
    ClinicalEntryList list = _state.clinicalData().chiefComplaintData.value_or(ClinicalEntryList{});
    if (!valid(index, list.size()))
        return;
    list.removeAt(index);
    // The text as the clinical panel writes it after a removal.
    _state.editClinicalData(QStringLiteral("chiefComplaint"), [&](ClinicalData &c) {
        c.chiefComplaintData = list;
        c.chiefComplaint = ChiefComplaintDetails::listText(list);
    });
}

void Template2Edits::reorderInvestigations(int from, int rawTo)
{
    ClinicalEntryList list = _state.clinicalData().investigationData.value_or(ClinicalEntryList{});
    if (!valid(from, list.size()))
        return;
    Texts::move(list, from, Texts::dropIndex(from, rawTo));
    _state.editClinicalData(QStringLiteral("investigation"), [&](ClinicalData &c) {
        c.investigationData = list;
        c.investigation = Texts::investigationText(list);
    });
}

void Template2Edits::removeInvestigation(int index)
{
    ClinicalEntryList list = _state.clinicalData().investigationData.value_or(ClinicalEntryList{});
    if (!valid(index, list.size()))
        return;
    list.removeAt(index);
    _state.editClinicalData(QStringLiteral("investigation"), [&](ClinicalData &c) {
        c.investigationData = noneWhenEmpty(list);
        c.investigation = Texts::investigationText(list);
    });
}

void Template2Edits::reorderReports(int from, int rawTo)
{
    ClinicalEntryList list = _state.clinicalData().pastReportData;
    if (!valid(from, list.size()))
        return;
    Texts::move(list, from, Texts::dropIndex(from, rawTo));
    _state.editClinicalData(QStringLiteral("reports"), [&](ClinicalData &c) { c.pastReportData = list; });
}

void Template2Edits::removeReport(int index)
{
    ClinicalEntryList list = _state.clinicalData().pastReportData;
    if (!valid(index, list.size()))
        return;
    list.removeAt(index);
    _state.editClinicalData(QStringLiteral("reports"), [&](ClinicalData &c) { c.pastReportData = list; });
}

void Template2Edits::removeDiagnosis(int index)
{
    QList<DiagnosisEntry> list = _state.clinicalData().diagnosisData.value_or(QList<DiagnosisEntry>{});
    if (!valid(index, list.size()))
        return;
    list.removeAt(index);
    // The printed diagnosis follows the rows, or a removed diagnosis would still be printed.
    _state.editClinicalData(QStringLiteral("diagnosis"), [&](ClinicalData &c) {
        c.diagnosisData = list.isEmpty() ? std::nullopt : std::optional(list);
        c.diagnosis = diagnosisText(list);
    });
}

void Template2Edits::removeSystemicEnquiry(int index)
{
    ClinicalEntryList list = _state.clinicalData().systemicEnquiryData.value_or(ClinicalEntryList{});
    if (!valid(index, list.size()))
        return;
    list.removeAt(index);
    _state.editClinicalData(QStringLiteral("systemicEnquiry"), [&](ClinicalData &c) {
        c.systemicEnquiryData = noneWhenEmpty(list);
        c.systemicEnquiry = systemicEnquiryText(list);
    });
}

void Template2Edits::removeHistoryRow(int index)
{
    const ClinicalEntryList rows = historyRows().value_or(ClinicalEntryList{});
    if (!valid(index, rows.size()) || !_state.clinicalData().historyData)
        return;
    const QString name = textOf(rows[index], "name");
    const QString field = textOf(rows[index], "forField");
    ClinicalEntryList list = *_state.clinicalData().historyData;
    list.removeIf([&](const QVariantMap &e) { return textOf(e, "name") == name && textOf(e, "forField") == field; });
    // The printed history follows the rows, as the clinical panel's own removal writes it.
    ClinicalEntryList shown;
    for (const QVariantMap &e : HistoryItems::withoutOtNotes(list))
        if (!_standalone || !HistoryItems::isGeneral(e))
            shown.append(e);
    _state.editClinicalData(QStringLiteral("history"), [&](ClinicalData &c) {
        c.historyData = noneWhenEmpty(list);
        c.history = HistoryItems::preview(shown, {}).text;
    });
}

void Template2Edits::removeComorbidityRow(int index)
{
    const ClinicalEntryList rows = comorbidityRows().value_or(ClinicalEntryList{});
    if (!valid(index, rows.size()))
        return;
    const QString name = textOf(rows[index], "name");
    const QString field = textOf(rows[index], "forField");
    _state.editClinicalData(QStringLiteral("comorbidities"), [&](ClinicalData &c) {
        if (c.comorbiditiesData) {
            ClinicalEntryList list = *c.comorbiditiesData;
            list.removeIf(
                [&](const QVariantMap &e) { return textOf(e, "name") == name && textOf(e, "forField") == field; });
            QStringList names;
            for (const QVariantMap &e : list) {
                const QString n = (textOf(e, "name").isEmpty() ? textOf(e, "text") : textOf(e, "name")).trimmed();
                if (!n.isEmpty())
                    names.append(n);
            }
            c.comorbiditiesData = noneWhenEmpty(list);
            c.comorbidities = names.join(QLatin1Char('\n'));
        }
        if (c.historyData) {
            ClinicalEntryList history = *c.historyData;
            history.removeIf([&](const QVariantMap &e) {
                const QString f = textOf(e, "forField");
                return textOf(e, "name") == name && (f == QLatin1String("general") || f == field);
            });
            c.historyData = noneWhenEmpty(history);
        }
    });
}

void Template2Edits::removeAdvice(int index)
{
    QStringList advice = _state.adviceLines();
    if (!valid(index, advice.size()))
        return;
    advice.removeAt(index);
    _state.setAdvice(advice);
}

std::optional<ClinicalEntryList> Template2Edits::historyRows() const
{
    const auto &history = _state.clinicalData().historyData;
    if (!history)
        return std::nullopt;
    if (!_standalone)
        return history;
    ClinicalEntryList out;
    for (const QVariantMap &e : *history) {
        const QString f = textOf(e, "forField");
        if (f != QLatin1String("general") && f != QLatin1String("otNotes"))
            out.append(e);
    }
    return noneWhenEmpty(out);
}

std::optional<ClinicalEntryList> Template2Edits::comorbidityRows() const
{
    if (!_standalone)
        return std::nullopt;
    const ClinicalData &c = _state.clinicalData();
    if (c.comorbiditiesData)
        return c.comorbiditiesData;
    ClinicalEntryList out;
    for (const QVariantMap &e : c.historyData.value_or(ClinicalEntryList{}))
        if (textOf(e, "forField") == QLatin1String("general"))
            out.append(e);
    return noneWhenEmpty(out);
}

int Template2Edits::followMovedIndex(int open, int from, int to)
{
    if (open == from)
        return to;
    if (from < open && open <= to)
        return open - 1;
    if (to <= open && open < from)
        return open + 1;
    return open;
}

} // namespace orvanta
