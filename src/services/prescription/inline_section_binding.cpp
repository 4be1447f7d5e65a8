#include "services/prescription/inline_section_binding.h"

#include "services/clinical/history_text_builder.h"
#include "services/prescription/prescription_workspace_state.h"

namespace orvanta::inline_section_binding {

namespace {

QString str(const QVariantMap &m, const char *key) { return m.value(QLatin1String(key)).toString(); }

QString entryLine(const QVariantMap &e, LineFormat format)
{
    const QString name = str(e, "name");
    const QString note = str(e, "note");
    const QString value = str(e, "value");
    switch (format) {
    case LineFormat::complaint:
        return note.isEmpty() ? name : name + QStringLiteral("\n  ") + note;
    case LineFormat::complaintItem:
        return name + (value.isEmpty() ? QString() : QStringLiteral(" - ") + value)
            + (note.isEmpty() ? QString() : QStringLiteral(" (") + note + QLatin1Char(')'));
    case LineFormat::diagnosis: {
        QString line = (str(e, "query") == QLatin1String("true") ? QStringLiteral("? ") : QString()) + name;
        if (!str(e, "timeValue").isEmpty())
            line += QStringLiteral("  (") + str(e, "timeValue") + QLatin1Char(' ') + str(e, "timeUnit").toLower()
                + QLatin1Char(')');
        return note.isEmpty() ? line : line + QStringLiteral("\n  ") + note;
    }
    case LineFormat::investigation:
        return name + (note.isEmpty() ? QString() : QStringLiteral(" - ") + note);
    case LineFormat::enquiry:
        return name + (note.isEmpty() ? QString() : QStringLiteral(" (") + note + QLatin1Char(')'));
    case LineFormat::riskFactor: {
        const QString trimmed = note.trimmed();
        return name + (trimmed.isEmpty() ? QString() : QStringLiteral(" (") + trimmed + QLatin1Char(')'));
    }
    }
    return name;
}

QList<DiagnosisEntry> toDiagnoses(const ClinicalEntryList &items)
{
    QList<DiagnosisEntry> out;
    for (const auto &m : items) {
        DiagnosisEntry d;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            d.insert(it.key(), it.value().toString());
        out.append(d);
    }
    return out;
}

QString historyText(const ClinicalEntryList &items, bool excludeGeneral, const HistoryTextBuilder *builder,
                    bool grouping)
{
    if (builder)
        return builder->buildHistoryText(items,
                                         {.forPrint = false, .grouping = grouping, .excludeGeneral = excludeGeneral});
    QStringList lines;
    for (const auto &item : items) {
        if (isOtNote(item) || (excludeGeneral && str(item, "forField") == QLatin1String("general")))
            continue;
        lines.append(QStringLiteral("• ") + str(item, "name"));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString displayText(const ClinicalEntryList &items, LineFormat format)
{
    QStringList entries;
    for (const auto &e : items) {
        const QString line = entryLine(e, format);
        if (format == LineFormat::riskFactor && line.trimmed().isEmpty())
            continue;
        entries.append(line);
    }
    return entries.isEmpty() ? QString() : QStringLiteral("• ") + entries.join(QStringLiteral("\n• "));
}

std::optional<int> complaintItemIndex(const QString &key, const std::optional<ClinicalEntryList> &complaints)
{
    static const QString prefix = QStringLiteral("chiefComplaintItem:");
    if (!key.startsWith(prefix) || !complaints)
        return std::nullopt;
    bool ok = false;
    const int n = key.mid(prefix.size()).toInt(&ok);
    if (!ok || n < 0 || n >= complaints->size())
        return std::nullopt;
    return n;
}

bool wideFor(int reportedWidth) { return reportedWidth > 520; }

Close closeFor(const QString &key)
{
    if (key == QLatin1String("chiefComplaint"))
        return Close::chiefComplaint;
    if (key == QLatin1String("followUp") || key == QLatin1String("referral"))
        return Close::followUpOrReferral;
    return Close::standard;
}

bool isOtNote(const QVariantMap &item)
{
    return item.value(QStringLiteral("details")).toMap().contains(QStringLiteral("ot_procedure"));
}

static ClinicalEntryList withOtNotesOf(ClinicalEntryList list, const ClinicalEntryList &old)
{
    list.removeIf([](const QVariantMap &m) { return isOtNote(m); });
    for (const auto &m : old)
        if (isOtNote(m))
            list.append(m);
    return list;
}

ClinicalEntryList historyMerge(const ClinicalEntryList &returned, const ClinicalEntryList &current,
                               bool comorbiditiesStandalone)
{
    ClinicalEntryList merged = returned;
    if (comorbiditiesStandalone)
        for (const auto &m : current)
            if (str(m, "forField") == QLatin1String("general") && !isOtNote(m))
                merged.append(m);
    return withOtNotesOf(merged, current);
}

ClinicalEntryList comorbiditySeed(const ClinicalData &clinical)
{
    ClinicalEntryList out;
    if (clinical.comorbiditiesData && !clinical.comorbiditiesData->isEmpty()) {
        for (QVariantMap m : *clinical.comorbiditiesData) {
            m.insert(QStringLiteral("forField"), QStringLiteral("general"));
            out.append(m);
        }
        return out;
    }
    for (const auto &m : clinical.historyData.value_or(ClinicalEntryList{}))
        if (str(m, "forField") == QLatin1String("general"))
            out.append(m);
    return out;
}

void comorbidityMerge(ClinicalData &clinical, const ClinicalEntryList &returned)
{
    const ClinicalEntryList current = clinical.historyData.value_or(ClinicalEntryList{});
    ClinicalEntryList merged = returned;
    for (const auto &m : current)
        if (!isOtNote(m) && str(m, "forField") != QLatin1String("general"))
            merged.append(m);
    clinical.historyData = withOtNotesOf(merged, current);
    clinical.comorbiditiesData = returned.isEmpty() ? std::nullopt : std::optional(returned);
    QStringList names;
    for (const auto &m : returned) {
        const QString n = str(m, "name").trimmed().isEmpty() ? str(m, "text").trimmed() : str(m, "name").trimmed();
        if (!n.isEmpty())
            names.append(n);
    }
    clinical.comorbidities = names.join(QLatin1Char('\n'));
}

bool applyItems(PrescriptionWorkspaceState &state, const QString &key, const ClinicalEntryList &items,
                bool comorbiditiesStandalone, const HistoryTextBuilder *history, bool groupHistory)
{
    using Edit = std::function<void(ClinicalData &)>;
    Edit edit;
    if (key == QLatin1String("chiefComplaint"))
        edit = [&](ClinicalData &c) {
            c.chiefComplaintData = items;
            c.chiefComplaint = displayText(items, LineFormat::complaint);
        };
    else if (key == QLatin1String("diagnosis"))
        edit = [&](ClinicalData &c) {
            c.diagnosisData = toDiagnoses(items);
            c.diagnosis = displayText(items, LineFormat::diagnosis);
        };
    else if (key == QLatin1String("investigation"))
        edit = [&](ClinicalData &c) {
            c.investigationData = items;
            c.investigation = displayText(items, LineFormat::investigation);
        };
    else if (key == QLatin1String("systemicEnquiry"))
        edit = [&](ClinicalData &c) {
            c.systemicEnquiryData = items;
            c.systemicEnquiry = displayText(items, LineFormat::enquiry);
        };
    else if (key == QLatin1String("riskFactor"))
        edit = [&](ClinicalData &c) {
            c.riskFactorData = items;
            c.riskFactor = displayText(items, LineFormat::riskFactor);
        };
    else if (key == QLatin1String("history"))
        edit = [&](ClinicalData &c) {
            c.historyData = historyMerge(items, c.historyData.value_or(ClinicalEntryList{}), comorbiditiesStandalone);
            c.history = historyText(*c.historyData, comorbiditiesStandalone, history, groupHistory);
        };
    else if (key == QLatin1String("comorbidities"))
        edit = [&](ClinicalData &c) {
            comorbidityMerge(c, items);
            c.history = historyText(*c.historyData, true, history, groupHistory);
        };
    if (!edit)
        return false;
    state.editClinicalData(key == QLatin1String("comorbidities") ? QStringLiteral("history") : key, edit);
    return true;
}

QString planText(const QStringList &lines)
{
    return lines.isEmpty() ? QString() : QStringLiteral("• ") + lines.join(QStringLiteral("\n• "));
}

PlanInvestigationBridge::Result addPlanTests(PrescriptionWorkspaceState &state, const QStringList &testNames)
{
    ClinicalData data = state.clinicalData();
    const auto result = PlanInvestigationBridge::addMissingTests(data, testNames);
    if (!result.added.isEmpty())
        state.editClinicalData(QStringLiteral("investigation"), [&data](ClinicalData &c) {
            c.investigationData = data.investigationData;
            c.investigation = data.investigation;
        });
    return result;
}

} // namespace orvanta::inline_section_binding
