#pragma once
// The clinical sections of the prescription being written.
//
// Each section is a display text (what the doctor sees and what prints) and, for most sections,
// a structured form owned by its section editor. This type stores, copies and serialises the
// structured entries without reading them; the one exception is `pastReportData`, which
// `reportPrintLines` turns into print lines. Not a stored record: it lives in memory and in the
// workspace draft as JSON (snake_case keys).

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace orvanta {

// One structured entry: text keys, values of any JSON kind.
using ClinicalEntry = QVariantMap;
using ClinicalEntryList = QList<QVariantMap>;
// A diagnosis entry: every value is text.
using DiagnosisEntry = QMap<QString, QString>;

struct ClinicalData
{
    QString chiefComplaint{};
    QString examination{};
    QString history{};
    QString diagnosis{};
    QString investigation{};
    QString plan{};
    QString treatmentPlan{};
    QString systemicEnquiry{};
    QString notes{};
    QString comorbidities{};
    QString otNotes{};
    QString riskFactor{};

    // Absent until a section editor, draft, template or saved prescription supplies them.
    std::optional<ClinicalEntryList> chiefComplaintData{};
    std::optional<ClinicalEntry> examinationData{};
    std::optional<ClinicalEntryList> historyData{};
    std::optional<QList<DiagnosisEntry>> diagnosisData{};
    std::optional<ClinicalEntryList> investigationData{};
    std::optional<ClinicalEntryList> systemicEnquiryData{};
    std::optional<ClinicalEntryList> comorbiditiesData{};
    std::optional<ClinicalEntryList> otNotesData{};
    std::optional<ClinicalEntryList> riskFactorData{};

    // Never absent.
    ClinicalEntryList pastReportData{};

    // The 22 keys, an absent section as null, `past_report_data` even when empty.
    QJsonObject toJson() const;

    // Reads the snake_case keys only; missing or null gives the defaults above. Throws
    // FormatError when a text key holds a non-text, a list section is not a list of maps, the
    // examination is not a map, or a diagnosis entry holds a non-text value.
    static ClinicalData fromJson(const QJsonObject &json);

    // One line per past report that has a label: "label[ - value][ (note)]". Recomputed on
    // every call.
    QStringList reportPrintLines() const;

    bool operator==(const ClinicalData &) const = default;
};

} // namespace orvanta
