#include "models/investigation/parsed_ocr_result.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>

#include "utils/json_text_form.h"

namespace orvanta {

namespace {

std::optional<QString> optText(const QJsonObject &o, const char *key)
{
    return lenient::textForm(o.value(QLatin1String(key)));
}

QString text(const QJsonObject &o, const char *key)
{
    return optText(o, key).value_or(QString());
}

std::optional<QJsonObject> decodeResultValue(const QJsonObject &attachment)
{
    const QString raw = text(attachment, "result_value").trimmed();
    if (raw.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(raw.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

QList<QJsonObject> reportsOf(const QJsonObject &ocr)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : ocr.value(QStringLiteral("reports")).toArray())
        if (v.isObject())
            out.append(v.toObject());
    return out;
}

// "LIPID_PROFILE" -> "Lipid Profile".
QString titleCase(const QString &reportType)
{
    QStringList words;
    for (const QString &w : QString(reportType).replace(u'_', u' ').split(QRegularExpression(QStringLiteral("\\s+")),
                                                                       Qt::SkipEmptyParts))
        words.append(w.left(1).toUpper() + w.mid(1).toLower());
    return words.join(u' ');
}

} // namespace

bool ParsedOcrResult::hasStructuredData() const
{
    return !parameters.isEmpty() || (findings && !findings->isEmpty()) || (impression && !impression->isEmpty());
}

std::optional<ParsedOcrResult> ParsedOcrResult::tryParseAttachment(const QJsonObject &attachment,
                                                                   const std::optional<QString> &preferredName)
{
    const auto ocr = decodeResultValue(attachment);
    if (!ocr)
        return std::nullopt;

    // A section of a sheet reads its own report; a whole report reads the top level.
    QJsonObject report = *ocr;
    const QList<QJsonObject> reports = reportsOf(*ocr);
    if (!reports.isEmpty()) {
        const auto section = lenient::asInteger(attachment.value(QStringLiteral("section_index")));
        const auto sectionType = optText(attachment, "section_report_type");
        if (section && *section >= 0 && *section < reports.size()) {
            report = reports[*section];
        } else {
            report = reports.first();
            for (const QJsonObject &r : reports)
                if (sectionType && text(r, "report_type") == *sectionType) {
                    report = r;
                    break;
                }
        }
    }

    ParsedOcrResult r;
    r.investigationName = preferredName && !preferredName->trimmed().isEmpty()
                              ? preferredName
                              : optText(attachment, "investigation_name");
    r.reportType = optText(report, "report_type");
    r.collectionDate = optText(report, "collection_date");
    r.findings = optText(report, "findings");
    r.impression = optText(report, "impression");
    for (const QJsonValue &v : report.value(QStringLiteral("parameters")).toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject row = v.toObject();
        r.parameters.append({text(row, "name"), text(row, "value")});
    }
    r.ocrConfidence = lenient::asNumber(attachment.value(QStringLiteral("ocr_confidence")));
    if (!r.ocrConfidence)
        r.ocrConfidence = lenient::asNumber(ocr->value(QStringLiteral("ocr_confidence")));
    r.ocrEngine = optText(attachment, "ocr_engine");
    if (!r.ocrEngine)
        r.ocrEngine = optText(*ocr, "ocr_engine");
    r.ocrStatus = optText(attachment, "ocr_status");
    if (!r.ocrStatus)
        r.ocrStatus = optText(*ocr, "ocr_status");
    return r;
}

QList<QJsonObject> ParsedOcrResult::expandCombinedSheetSections(const QJsonObject &attachment)
{
    if (attachment.contains(QStringLiteral("section_index")))
        return {attachment};
    const auto ocr = decodeResultValue(attachment);
    if (!ocr || ocr->contains(QStringLiteral("merged_into")))
        return {attachment};
    const QJsonArray reports = ocr->value(QStringLiteral("reports")).toArray();
    if (reports.size() <= 1)
        return {attachment};

    QList<QJsonObject> out;
    for (qsizetype i = 0; i < reports.size(); ++i) {
        if (!reports[i].isObject())
            continue;
        const QJsonObject report = reports[i].toObject();
        QString name = text(report, "matched_investigation").trimmed();
        if (name.isEmpty())
            name = titleCase(text(report, "report_type"));
        if (name.isEmpty())
            name = QStringLiteral("Unassigned report");
        QJsonObject copy = attachment;
        copy.insert(QStringLiteral("investigation_name"), name);
        copy.insert(QStringLiteral("section_index"), qint64(i));
        copy.insert(QStringLiteral("section_report_type"),
                    optText(report, "report_type").value_or(QStringLiteral("OTHER")));
        out.append(copy);
    }
    return out;
}

QString ParsedOcrResult::catalogKey(const QJsonObject &attachment)
{
    const QString id = text(attachment, "id");
    if (id.isEmpty())
        return QString();
    QString key = QStringLiteral("att:") + id;
    if (attachment.contains(QStringLiteral("section_index")))
        key += QStringLiteral(":section:") + text(attachment, "section_index");
    return key;
}

} // namespace orvanta
