#include "widgets/prescription/layout/template2_section_id.h"

#include "services/prescription/prescription_workspace_state.h"

#include <QRegularExpression>
#include <QSet>

#include <array>

namespace orvanta::template2 {

namespace {

struct Row
{
    Template2SectionId id;
    const char *key;
    const char *title;
    bool opensByKey;
};

constexpr std::array<Row, 18> kRows{{
    {Template2SectionId::chiefComplaint, "chiefComplaint", "Chief Complaint", true},
    {Template2SectionId::systemicEnquiry, "systemicEnquiry", "Important Negative History", true},
    {Template2SectionId::comorbidities, "comorbidities", "Co-morbidities", true},
    {Template2SectionId::history, "history", "Other History", true},
    {Template2SectionId::examination, "examination", "On Examinations", true},
    {Template2SectionId::diagnosis, "diagnosis", "Diagnosis", true},
    {Template2SectionId::investigation, "investigation", "Investigation", true},
    {Template2SectionId::reports, "reports", "Reports", true},
    {Template2SectionId::plan, "plan", "Surgical Plan", true},
    {Template2SectionId::otNote, "otNote", "Operation Notes", true},
    {Template2SectionId::treatmentPlan, "treatmentPlan", "Treatment Plan", true},
    {Template2SectionId::riskFactor, "riskFactor", "Risk Factors", true},
    {Template2SectionId::followUp, "followUp", "Follow-up", true},
    {Template2SectionId::referral, "referral", "Refer To", true},
    {Template2SectionId::notes, "notes", "Special Notes", false},
    {Template2SectionId::medicines, "medicines", "Rx", true},
    {Template2SectionId::advice, "advice", "Advice", true},
    {Template2SectionId::signature, "signature", "Signature", false},
}};

const Row &row(Template2SectionId id) { return kRows[static_cast<size_t>(id)]; }

// Zero-width and direction marks pasted in from other programs.
const QRegularExpression &invisibleMarks()
{
    static const QRegularExpression re(QStringLiteral("[\\x{200B}-\\x{200F}\\x{2060}\\x{FEFF}]"));
    return re;
}

QString textOf(const QVariantMap &m, const char *key) { return m.value(QLatin1String(key)).toString(); }

QStringList nonBlank(const QStringList &in)
{
    QStringList out;
    for (const QString &s : in)
        if (!s.trimmed().isEmpty())
            out.append(s.trimmed());
    return out;
}

QStringList historyLines(const ClinicalData &c)
{
    QStringList out;
    for (const QVariantMap &h : c.historyData.value_or(ClinicalEntryList{})) {
        const QString value = textOf(h, "value");
        if (!value.isEmpty())
            out.append(textOf(h, "type") + QStringLiteral(": ") + value);
    }
    return out;
}

QStringList referralLines(const PrescriptionWorkspaceState &s)
{
    if (!s.referralSelections().isEmpty()) {
        QStringList out;
        for (const ReferralSelection &r : s.referralSelections())
            out.append(r.displayLine());
        return out;
    }
    return nonBlank(s.referralText().value_or(QString()).split(QLatin1Char('\n')));
}

QStringList medicineLines(const PrescriptionWorkspaceState &s)
{
    QStringList out;
    for (const Medicine &m : s.medicines())
        out.append(QString(m.type + QLatin1Char(' ') + m.name).trimmed());
    return nonBlank(out);
}

} // namespace

const QList<Template2SectionId> &allSections()
{
    static const QList<Template2SectionId> all = [] {
        QList<Template2SectionId> out;
        for (const Row &r : kRows)
            out.append(r.id);
        return out;
    }();
    return all;
}

QString styleKey(Template2SectionId id) { return QLatin1String(row(id).key); }
QString title(Template2SectionId id) { return QLatin1String(row(id).title); }

std::optional<QString> workspaceKey(Template2SectionId id)
{
    const Row &r = row(id);
    return r.opensByKey ? std::optional(QString::fromLatin1(r.key)) : std::nullopt;
}

std::optional<Template2SectionId> fromStyleKey(const QString &key)
{
    for (const Row &r : kRows)
        if (key == QLatin1String(r.key))
            return r.id;
    return std::nullopt;
}

std::optional<Template2SectionId> fromWorkspaceKey(const QString &key)
{
    const QString k = key.startsWith(QLatin1String("chiefComplaintItem:")) ? QStringLiteral("chiefComplaint") : key;
    for (const Row &r : kRows)
        if (r.opensByKey && k == QLatin1String(r.key))
            return r.id;
    return fromStyleKey(k);
}

bool opensCompact(const QString &key)
{
    static const QSet<QString> compact{"chiefComplaint", "investigation", "history",  "systemicEnquiry",
                                       "comorbidities",  "diagnosis",     "followUp", "referral",
                                       "examination",    "riskFactor",    "treatmentPlan", "notes", "advice"};
    return compact.contains(key) || key.startsWith(QLatin1String("chiefComplaintItem:"));
}

QStringList splitLines(const QString &text)
{
    static const QRegularExpression cut(QStringLiteral("[\\n;]+"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    return nonBlank(t.split(cut));
}

QStringList examinationLines(const QString &text)
{
    static const QRegularExpression cut(QStringLiteral("[\\n;]+"));
    static const QRegularExpression bullet(QStringLiteral("^[•\\-\\*]\\s*"));
    QStringList out;
    QSet<QString> seen;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return out;
    for (QString piece : t.split(cut)) {
        piece = piece.remove(invisibleMarks()).trimmed();
        if (piece.isEmpty())
            continue;
        if (piece.endsWith(QLatin1Char(':')) && !piece.startsWith(QStringLiteral("•")))
            continue;
        piece = piece.remove(bullet).trimmed();
        if (piece.isEmpty() || seen.contains(piece.toLower()))
            continue;
        seen.insert(piece.toLower());
        out.append(piece);
    }
    return out;
}

QString withoutLeadingMarker(const QString &line)
{
    static const QRegularExpression marker(QStringLiteral("^\\s*[•▪◦‣·\\-–—>▸]+\\s*"));
    QString out = line;
    return out.remove(marker);
}

QStringList sectionLines(Template2SectionId id, const PrescriptionWorkspaceState &s, bool comorbiditiesStandalone)
{
    Q_UNUSED(comorbiditiesStandalone)
    const ClinicalData &c = s.clinicalData();
    switch (id) {
    case Template2SectionId::chiefComplaint:
        return nonBlank(s.chiefComplaintNames());
    case Template2SectionId::systemicEnquiry:
        return splitLines(c.systemicEnquiry);
    case Template2SectionId::comorbidities:
        return splitLines(c.comorbidities);
    case Template2SectionId::history:
        return historyLines(c);
    case Template2SectionId::examination:
        return examinationLines(c.examination);
    case Template2SectionId::diagnosis:
        return nonBlank(s.diagnosisNames());
    case Template2SectionId::investigation:
        return splitLines(c.investigation);
    case Template2SectionId::reports: {
        QStringList out;
        for (const QVariantMap &r : c.pastReportData) {
            QString name = textOf(r, "name").trimmed();
            if (name.isEmpty())
                name = textOf(r, "title").trimmed();
            if (name.isEmpty())
                name = textOf(r, "file_name").trimmed();
            if (!name.isEmpty())
                out.append(name);
        }
        return out;
    }
    case Template2SectionId::plan:
        return splitLines(c.plan);
    case Template2SectionId::otNote:
        return splitLines(c.otNotes);
    case Template2SectionId::treatmentPlan:
        return splitLines(c.treatmentPlan);
    case Template2SectionId::riskFactor:
        return splitLines(c.riskFactor);
    case Template2SectionId::followUp: {
        QStringList out;
        // The picker's encoded value reads as its date; free text stays as typed.
        QString text = s.followUpDateString().value_or(QString()).trimmed();
        if (text.contains(QLatin1Char('|')) && s.followUpDate())
            text = s.followUpDate()->date().toString(QStringLiteral("dd/MM/yyyy"));
        if (!text.isEmpty())
            out.append(text);
        return out + nonBlank(s.followUpItems());
    }
    case Template2SectionId::referral:
        return referralLines(s);
    case Template2SectionId::notes:
        return splitLines(c.notes);
    case Template2SectionId::medicines:
        return medicineLines(s);
    case Template2SectionId::advice:
        return s.adviceLines();
    case Template2SectionId::signature:
        return {};
    }
    return {};
}

std::optional<ClinicalEntryList> structuredList(Template2SectionId id, const ClinicalData &c)
{
    switch (id) {
    case Template2SectionId::systemicEnquiry:
        return c.systemicEnquiryData;
    case Template2SectionId::comorbidities:
        return c.comorbiditiesData;
    case Template2SectionId::history:
        return c.historyData;
    case Template2SectionId::investigation:
        return c.investigationData;
    case Template2SectionId::reports:
        return c.pastReportData;
    case Template2SectionId::riskFactor:
        return c.riskFactorData;
    default:
        return std::nullopt;
    }
}

} // namespace orvanta::template2
