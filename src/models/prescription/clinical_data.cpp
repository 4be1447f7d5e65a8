#include "models/prescription/clinical_data.h"

#include <QJsonArray>

#include "models/json_reading.h"

namespace orvanta {

namespace {

constexpr const char *kRecord = "ClinicalData";

QJsonValue entriesToJson(const std::optional<ClinicalEntryList> &entries)
{
    if (!entries)
        return QJsonValue(QJsonValue::Null);
    QJsonArray a;
    for (const ClinicalEntry &e : *entries)
        a.append(QJsonObject::fromVariantMap(e));
    return a;
}

std::optional<ClinicalEntryList> readEntries(const QJsonObject &o, const char *key)
{
    const auto maps = json::optObjectList(o, key, kRecord);
    if (!maps)
        return std::nullopt;
    ClinicalEntryList out;
    out.reserve(maps->size());
    for (const QJsonObject &m : *maps)
        out.append(m.toVariantMap());
    return out;
}

std::optional<QList<DiagnosisEntry>> readDiagnoses(const QJsonObject &o)
{
    const auto maps = json::optObjectList(o, "diagnosis_data", kRecord);
    if (!maps)
        return std::nullopt;
    QList<DiagnosisEntry> out;
    out.reserve(maps->size());
    for (const QJsonObject &m : *maps) {
        DiagnosisEntry entry;
        for (auto it = m.begin(); it != m.end(); ++it) {
            if (!it.value().isString())
                json::throwWrongKind(kRecord, "diagnosis_data", "a list of maps of texts");
            entry.insert(it.key(), it.value().toString());
        }
        out.append(entry);
    }
    return out;
}

// The text of an entry value, trimmed; "" for missing or null.
QString entryText(const ClinicalEntry &entry, const QString &key)
{
    const auto it = entry.constFind(key);
    if (it == entry.constEnd() || !it->isValid() || it->isNull())
        return QString();
    return json::textForm(*it).trimmed();
}

QString reportPrintLine(const ClinicalEntry &entry)
{
    // The first label key that is present wins, even with a blank value.
    QString label;
    for (const QString &key : {QStringLiteral("name"), QStringLiteral("title"),
                               QStringLiteral("file_name")}) {
        const auto it = entry.constFind(key);
        if (it != entry.constEnd() && it->isValid() && !it->isNull()) {
            label = json::textForm(*it).trimmed();
            break;
        }
    }
    if (label.isEmpty())
        return QString();

    QString line = label;
    const QString value = entryText(entry, QStringLiteral("value"));
    if (!value.isEmpty())
        line += QStringLiteral(" - ") + value;
    const QString note = entryText(entry, QStringLiteral("note"));
    if (!note.isEmpty())
        line += QStringLiteral(" (") + note + QLatin1Char(')');
    return line;
}

} // namespace

QJsonObject ClinicalData::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("chief_complaint"), chiefComplaint);
    o.insert(QStringLiteral("examination"), examination);
    o.insert(QStringLiteral("history"), history);
    o.insert(QStringLiteral("diagnosis"), diagnosis);
    o.insert(QStringLiteral("investigation"), investigation);
    o.insert(QStringLiteral("plan"), plan);
    o.insert(QStringLiteral("treatment_plan"), treatmentPlan);
    o.insert(QStringLiteral("systemic_enquiry"), systemicEnquiry);
    o.insert(QStringLiteral("notes"), notes);
    o.insert(QStringLiteral("comorbidities"), comorbidities);
    o.insert(QStringLiteral("ot_notes"), otNotes);
    o.insert(QStringLiteral("risk_factor"), riskFactor);
    o.insert(QStringLiteral("chief_complaint_data"), entriesToJson(chiefComplaintData));
    o.insert(QStringLiteral("examination_data"),
             examinationData ? QJsonValue(QJsonObject::fromVariantMap(*examinationData))
                             : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("history_data"), entriesToJson(historyData));
    if (diagnosisData) {
        QJsonArray a;
        for (const DiagnosisEntry &d : *diagnosisData)
            a.append(json::toJson(d));
        o.insert(QStringLiteral("diagnosis_data"), a);
    } else {
        o.insert(QStringLiteral("diagnosis_data"), QJsonValue::Null);
    }
    o.insert(QStringLiteral("investigation_data"), entriesToJson(investigationData));
    o.insert(QStringLiteral("systemic_enquiry_data"), entriesToJson(systemicEnquiryData));
    o.insert(QStringLiteral("comorbidities_data"), entriesToJson(comorbiditiesData));
    o.insert(QStringLiteral("ot_notes_data"), entriesToJson(otNotesData));
    o.insert(QStringLiteral("risk_factor_data"), entriesToJson(riskFactorData));
    o.insert(QStringLiteral("past_report_data"), entriesToJson(pastReportData));
    return o;
}

ClinicalData ClinicalData::fromJson(const QJsonObject &o)
{
    ClinicalData d;
    d.chiefComplaint = json::text(o, "chief_complaint", QString(), kRecord);
    d.examination = json::text(o, "examination", QString(), kRecord);
    d.history = json::text(o, "history", QString(), kRecord);
    d.diagnosis = json::text(o, "diagnosis", QString(), kRecord);
    d.investigation = json::text(o, "investigation", QString(), kRecord);
    d.plan = json::text(o, "plan", QString(), kRecord);
    d.treatmentPlan = json::text(o, "treatment_plan", QString(), kRecord);
    d.systemicEnquiry = json::text(o, "systemic_enquiry", QString(), kRecord);
    d.notes = json::text(o, "notes", QString(), kRecord);
    d.comorbidities = json::text(o, "comorbidities", QString(), kRecord);
    d.otNotes = json::text(o, "ot_notes", QString(), kRecord);
    d.riskFactor = json::text(o, "risk_factor", QString(), kRecord);

    d.chiefComplaintData = readEntries(o, "chief_complaint_data");
    if (const auto exam = json::optObject(o, "examination_data", kRecord))
        d.examinationData = exam->toVariantMap();
    d.historyData = readEntries(o, "history_data");
    d.diagnosisData = readDiagnoses(o);
    d.investigationData = readEntries(o, "investigation_data");
    d.systemicEnquiryData = readEntries(o, "systemic_enquiry_data");
    d.comorbiditiesData = readEntries(o, "comorbidities_data");
    d.otNotesData = readEntries(o, "ot_notes_data");
    d.riskFactorData = readEntries(o, "risk_factor_data");
    d.pastReportData = readEntries(o, "past_report_data").value_or(ClinicalEntryList());
    return d;
}

QStringList ClinicalData::reportPrintLines() const
{
    QStringList lines;
    for (const ClinicalEntry &entry : pastReportData) {
        const QString line = reportPrintLine(entry);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

} // namespace orvanta
