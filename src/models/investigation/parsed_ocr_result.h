#pragma once
// The structured result read from one report, or one section of a report sheet that covers
// several tests, as stored in an attachment's "result_value".
//
// The stored OCR JSON is an object with "report_type", "collection_date", "findings",
// "impression", "parameters" (a list of {"name", "value"}), optionally "ocr_confidence",
// "ocr_engine", "ocr_status"; a sheet of several tests holds one such object per test in
// "reports". None of these readers throws: unusable input gives none or the input itself.

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QString>

namespace orvanta {

struct OcrParameterRow
{
    QString name;
    QString value;
};

struct ParsedOcrResult
{
    std::optional<QString> investigationName;
    std::optional<QString> reportType;
    // As the report gives it.
    std::optional<QString> collectionDate;
    std::optional<QString> findings;
    std::optional<QString> impression;
    QList<OcrParameterRow> parameters;
    std::optional<double> ocrConfidence;
    std::optional<QString> ocrEngine;
    std::optional<QString> ocrStatus;

    // At least one parameter row, or a non-empty findings or impression text.
    bool hasStructuredData() const;

    // The result of the attachment's section, named after `preferredName` or else the
    // attachment's "investigation_name"; none unless "result_value" holds OCR JSON.
    static std::optional<ParsedOcrResult> tryParseAttachment(const QJsonObject &attachment,
                                                             const std::optional<QString> &preferredName);
    // One copy per report of a whole multi-test sheet, each with "investigation_name",
    // "section_index" and "section_report_type"; otherwise a list holding one copy.
    static QList<QJsonObject> expandCombinedSheetSections(const QJsonObject &attachment);
    // "att:<id>" plus ":section:<index>" when the attachment has one; "" without an id.
    static QString catalogKey(const QJsonObject &attachment);
};

} // namespace orvanta
