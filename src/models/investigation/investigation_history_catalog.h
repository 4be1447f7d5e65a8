#pragma once
// The list of a patient's reports that the report viewer shows beside the one being viewed:
// built from the investigation being viewed, the patient's previous investigations and the
// report attachments the backend holds. Each report is listed once, whole sheets give way to
// their sections, duplicate uploads are dropped, and the newest comes first. Pure functions
// of their arguments: no storage, no network, inputs unchanged.

#include <optional>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "models/investigation/parsed_ocr_result.h"

namespace orvanta {

// One report file, or one section of a report sheet that covers several tests.
struct InvestigationReportSnapshot
{
    QString id;
    QString name;
    QString visitLabel;
    std::optional<QDateTime> date;
    std::optional<QString> prescriptionUuid;
    std::optional<QJsonObject> attachment;
    std::optional<ParsedOcrResult> ocr;
    bool isCurrent = false;

    // The attachment's "id" in text form; "" without one.
    QString attachmentId() const;
    // The attachment's "section_index" as an integer; none when absent or unreadable.
    std::optional<qint64> sectionIndex() const;
    bool hasOcr() const { return ocr && ocr->hasStructuredData(); }
};

class InvestigationHistoryCatalog
{
public:
    // `investigation` may be empty; `backendAttachments` are attachment objects and
    // `previousInvestigations` investigation objects, non-objects being skipped.
    static QList<InvestigationReportSnapshot> build(const QJsonObject &investigation,
                                                    const std::optional<QString> &openedAttachmentId,
                                                    const std::optional<qint64> &openedSectionIndex,
                                                    const QJsonArray &backendAttachments,
                                                    const QJsonArray &previousInvestigations);

    // A blank name gives every snapshot.
    static QList<InvestigationReportSnapshot> forSameTest(const QList<InvestigationReportSnapshot> &snapshots,
                                                          const QString &testName);
    // The same test, else related tests; a blank name gives none.
    static QList<InvestigationReportSnapshot> forRelatedTest(const QList<InvestigationReportSnapshot> &snapshots,
                                                             const QString &testName);
    static QList<InvestigationReportSnapshot> otherTests(const QList<InvestigationReportSnapshot> &snapshots,
                                                         const QString &testName);

    static QString normalizeName(const QString &name);

    // A date as reports write it: a date-time text, an ISO 8601 date or date-time (extended or
    // basic form), or day/month/year with "/", "-" or "." between. A day that its month does
    // not have ("31/02/2024") gives none: rolling it into the next month would file the report
    // under a day nobody wrote.
    static std::optional<QDateTime> readDate(const QJsonValue &value);
    // "05/03/2024 · Rx abc", "Rx abc" or "Previous visit".
    static QString visitLabel(const std::optional<QDateTime> &date, const QString &prescriptionUuid);
};

} // namespace orvanta
