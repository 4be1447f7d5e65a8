#include "services/api/rx_attachment_service.h"

#include "services/api/api_request.h"
#include "services/api/api_service.h"
#include "models/investigation/investigation_name_matcher.h"
#include "models/investigation/parsed_ocr_result.h"
#include "utils/json_text_form.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <stdexcept>

namespace orvanta {

namespace {

const QString kName = QStringLiteral("name");
const QString kAttachments = QStringLiteral("attachments");
const QString kValues = QStringLiteral("values");
const QString kItems = QStringLiteral("items");
const QString kInvestigationName = QStringLiteral("investigation_name");

bool namesMatch(const QString &a, const QString &b)
{
    return InvestigationNameMatcher::matches(a, b);
}

bool hasAttachments(const QJsonObject &entry)
{
    return !entry.value(kAttachments).toArray().isEmpty();
}

QJsonArray objectsOf(const QJsonValue &v)
{
    QJsonArray out;
    for (const QJsonValue &e : v.toArray())
        if (e.isObject())
            out.append(e);
    return out;
}

QCoro::Task<std::optional<QString>> bearer(ApiService *api)
{
    std::optional<QString> token = co_await api->getToken();
    if (!token || token->isEmpty())
        co_return std::nullopt;
    co_return token;
}

QCoro::Task<ApiRawReply> getRx(QString path, QString token, QByteArray accept)
{
    ApiRequest request;
    request.url = QUrl(ApiService::rxBaseUrl() + path);
    request.bearer = token;
    request.headers = {{"Accept", accept}};
    co_return co_await sendApiRequest(std::move(request));
}

} // namespace

bool RxAttachmentService::isUuid(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^[a-f0-9]{8}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{12}$"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}

QCoro::Task<std::optional<QString>> RxAttachmentService::resolveFullUuid(QString reference)
{
    const QString ref = reference.trimmed();
    if (ref.isEmpty())
        co_return std::nullopt;
    if (isUuid(ref))
        co_return ref;
    try {
        const std::optional<QString> token = co_await bearer(&_deps.api);
        const std::optional<QString> segment = apiPathSegment(ref);
        if (!token || !segment)
            co_return std::nullopt;
        const ApiRawReply reply = co_await getRx(QStringLiteral("/prescriptions/") + *segment, *token, "application/json");
        if (reply.status != 200) {
            qDebug().noquote() << "RxAttachmentService: resolveFullUuid status" << reply.status << reply.errorString;
            co_return std::nullopt;
        }
        const QJsonObject body = reply.json().value_or(QJsonValue()).toObject();
        const QJsonValue data = body.value(QStringLiteral("data"));
        if (!body.value(QStringLiteral("success")).toBool(false) || !data.isObject())
            co_return std::nullopt;
        for (const char *key : {"uuid", "id"}) {
            const QString candidate = lenient::scalarText(data.toObject().value(QLatin1String(key)));
            if (isUuid(candidate))
                co_return candidate;
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "RxAttachmentService: resolveFullUuid failed:" << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<QList<QJsonObject>> RxAttachmentService::fetchInvestigationResults(QString reference)
{
    try {
        const std::optional<QString> uuid = co_await resolveFullUuid(reference);
        if (!uuid) {
            qDebug().noquote() << "RxAttachmentService: could not resolve full UUID for " + reference;
            co_return QList<QJsonObject>{};
        }
        const std::optional<QString> token = co_await bearer(&_deps.api);
        if (!token)
            co_return QList<QJsonObject>{};
        const ApiRawReply reply = co_await getRx(QStringLiteral("/prescriptions/") + *apiPathSegment(*uuid) +
                                                     QStringLiteral("/investigations/results"),
                                                 *token, "application/json");
        if (reply.status != 200) {
            qDebug().noquote() << "RxAttachmentService: investigations/results " << reply.status << reply.errorString;
            co_return QList<QJsonObject>{};
        }
        const QJsonObject body = reply.json().value_or(QJsonValue()).toObject();
        const QJsonValue list = body.value(QStringLiteral("data")).toObject().value(QStringLiteral("investigations"));
        if (!body.value(QStringLiteral("success")).toBool(false) || !list.isArray())
            co_return QList<QJsonObject>{};
        QList<QJsonObject> out;
        for (const QJsonValue &v : list.toArray()) {
            if (!v.isObject())
                throw std::runtime_error("an investigation result is not a JSON object");
            out.append(v.toObject());
        }
        co_return out;
    } catch (const std::exception &e) {
        qWarning().noquote() << "RxAttachmentService: fetchInvestigationResults failed:" << e.what();
        co_return QList<QJsonObject>{};
    }
}

QCoro::Task<std::optional<QByteArray>> RxAttachmentService::fetchAttachmentBytes(QString attachmentId)
{
    try {
        const std::optional<QString> token = co_await bearer(&_deps.api);
        const std::optional<QString> segment = apiPathSegment(attachmentId);
        if (!token || !segment) {
            if (!segment)
                qDebug().noquote() << "RxAttachmentService: fetchAttachmentBytes refused an unusable id";
            co_return std::nullopt;
        }
        const ApiRawReply reply =
            co_await getRx(QStringLiteral("/attachments/") + *segment + QStringLiteral("/file"), *token, "image/*");
        if (reply.status != 200) {
            qDebug().noquote() << "RxAttachmentService: fetchAttachmentBytes status" << reply.status << reply.errorString;
            co_return std::nullopt;
        }
        co_return reply.body;
    } catch (const std::exception &e) {
        qWarning().noquote() << "RxAttachmentService: fetchAttachmentBytes failed:" << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<QList<QJsonObject>> RxAttachmentService::fetchPatientAllAttachments(QString patientId)
{
    bool isNumber = false;
    const qint64 id = patientId.trimmed().toLongLong(&isNumber, 10);
    if (!isNumber)
        co_return QList<QJsonObject>{};
    try {
        const std::optional<QString> token = co_await bearer(&_deps.api);
        if (!token)
            co_return QList<QJsonObject>{};
        const ApiRawReply reply = co_await getRx(
            QStringLiteral("/patients/") + QString::number(id) + QStringLiteral("/attachments"), *token, "application/json");
        if (reply.status != 200) {
            qDebug().noquote() << "RxAttachmentService: fetchPatientAllAttachments status" << reply.status
                               << reply.errorString;
            co_return QList<QJsonObject>{};
        }
        const QJsonObject body = reply.json().value_or(QJsonValue()).toObject();
        const QJsonValue list = body.value(QStringLiteral("data")).toObject().value(QStringLiteral("attachments"));
        if (!body.value(QStringLiteral("success")).toBool(false) || !list.isArray())
            co_return QList<QJsonObject>{};
        QList<QJsonObject> out;
        for (const QJsonValue &v : list.toArray())
            if (v.isObject())
                out.append(v.toObject());
        co_return out;
    } catch (const std::exception &e) {
        qWarning().noquote() << "RxAttachmentService: fetchPatientAllAttachments failed:" << e.what();
        co_return QList<QJsonObject>{};
    }
}

QCoro::Task<QList<QJsonObject>> RxAttachmentService::enrichPreviousInvestigations(QString reference,
                                                                                  QList<QJsonObject> entries)
{
    if (entries.isEmpty())
        co_return entries;
    const QList<QJsonObject> results = co_await fetchInvestigationResults(reference);
    if (results.isEmpty())
        co_return entries;
    co_return enrich(entries, results);
}

bool RxAttachmentService::attachmentBelongsTo(const QJsonObject &attachment, const QString &name)
{
    if (namesMatch(lenient::scalarText(attachment.value(kInvestigationName)), name))
        return true;
    const std::optional<ParsedOcrResult> parsed = ParsedOcrResult::tryParseAttachment(attachment, name);
    if (!parsed || !parsed->hasStructuredData())
        return false;
    if (parsed->reportType && namesMatch(*parsed->reportType, name))
        return true;
    for (const OcrParameterRow &row : parsed->parameters)
        if (InvestigationNameMatcher::parameterBelongsTo(row.name, name))
            return true;
    return false;
}

QJsonObject RxAttachmentService::valuesFromItems(const QJsonArray &items)
{
    static const QRegularExpression nonWord(QStringLiteral("[^a-z0-9]+"));
    QJsonObject values;
    for (const QJsonValue &v : items) {
        if (!v.isObject())
            continue;
        const QJsonObject item = v.toObject();
        const QJsonValue labelValue
            = item.contains(QStringLiteral("label")) ? item.value(QStringLiteral("label")) : item.value(kName);
        const QString label = lenient::scalarText(labelValue).trimmed();
        const QJsonValue value = item.value(QStringLiteral("value"));
        const QString valueText = lenient::scalarText(value).trimmed();
        if (label.isEmpty() || value.isUndefined() || value.isNull() || valueText.isEmpty() ||
            valueText.toLower() == QLatin1String("null"))
            continue;
        QString key = label.toLower().replace(nonWord, QStringLiteral("_"));
        while (key.startsWith(QLatin1Char('_')))
            key.remove(0, 1);
        while (key.endsWith(QLatin1Char('_')))
            key.chop(1);
        values.insert(key.isEmpty() ? QStringLiteral("value") : key, value);
    }
    return values;
}

QJsonObject RxAttachmentService::mergeResult(QJsonObject entry, const QJsonObject &result)
{
    const QString entryName = lenient::scalarText(entry.value(kName));
    const QJsonArray resultAttachments = result.value(kAttachments).toArray();
    if (!resultAttachments.isEmpty()) {
        QJsonArray merged;
        QSet<QString> seen;
        for (const QJsonArray &source : {entry.value(kAttachments).toArray(), resultAttachments}) {
            for (const QJsonValue &v : source) {
                if (!v.isObject())
                    continue;
                QJsonObject copy = v.toObject();
                const QString key = ParsedOcrResult::catalogKey(copy);
                if (key.isEmpty() || seen.contains(key))
                    continue;
                seen.insert(key);
                if (!entryName.isEmpty())
                    copy.insert(kInvestigationName, entryName);
                merged.append(copy);
            }
        }
        if (!merged.isEmpty())
            entry.insert(kAttachments, merged);
    }
    const QJsonValue values = result.value(kValues);
    if (values.isObject() && !values.toObject().isEmpty())
        entry.insert(kValues, values);
    const QJsonArray items = objectsOf(result.value(kItems));
    if (!items.isEmpty()) {
        entry.insert(kItems, items);
        if (entry.value(kValues).toObject().isEmpty()) {
            const QJsonObject derived = valuesFromItems(items);
            if (!derived.isEmpty())
                entry.insert(kValues, derived);
        }
    }
    for (const QString key : {QStringLiteral("value"), QStringLiteral("note")}) {
        if (lenient::scalarText(entry.value(key)).trimmed().isEmpty() && result.contains(key))
            entry.insert(key, result.value(key));
    }
    return entry;
}

QList<QJsonObject> RxAttachmentService::enrich(const QList<QJsonObject> &entries, const QList<QJsonObject> &results)
{
    QList<QJsonObject> out;
    QList<bool> taken(results.size(), false);

    // Pair by name: each entry takes the first free result of its name.
    for (const QJsonObject &entry : entries) {
        QJsonObject copy = entry;
        const QString name = lenient::scalarText(entry.value(kName));
        for (qsizetype i = 0; i < results.size(); ++i) {
            if (!taken[i] && namesMatch(name, lenient::scalarText(results[i].value(kName)))) {
                taken[i] = true;
                copy = mergeResult(copy, results[i]);
                break;
            }
        }
        out.append(copy);
    }

    // Place the results with files that no entry took.
    for (qsizetype i = 0; i < results.size(); ++i) {
        if (taken[i])
            continue;
        const QJsonObject &result = results[i];
        const QJsonArray files = result.value(kAttachments).toArray();
        if (files.isEmpty())
            continue;
        taken[i] = true;
        const QString resultName = lenient::scalarText(result.value(kName));
        bool placed = false;
        for (QJsonObject &entry : out) {
            if (namesMatch(lenient::scalarText(entry.value(kName)), resultName)) {
                entry = mergeResult(entry, result);
                placed = true;
                break;
            }
        }
        for (qsizetype e = 0; !placed && e < out.size(); ++e) {
            if (hasAttachments(out[e]))
                continue;
            const QString entryName = lenient::scalarText(out[e].value(kName));
            for (const QJsonValue &file : files) {
                if (file.isObject() && attachmentBelongsTo(file.toObject(), entryName)) {
                    out[e] = mergeResult(out[e], result);
                    placed = true;
                    break;
                }
            }
        }
        if (!placed) {
            QJsonObject added{{kName, resultName.trimmed().isEmpty() ? QStringLiteral("Unassigned report") : resultName},
                              {QStringLiteral("value"), result.value(QStringLiteral("value"))},
                              {QStringLiteral("note"), result.value(QStringLiteral("note"))},
                              {kAttachments, objectsOf(files)},
                              {QStringLiteral("isPrevious"), true}};
            if (result.value(kValues).isObject())
                added.insert(kValues, result.value(kValues));
            if (result.value(kItems).isArray())
                added.insert(kItems, objectsOf(result.value(kItems)));
            out.append(added);
        }
    }

    // Share files with entries that still hold none.
    QList<QJsonObject> collected;
    for (const QJsonObject &entry : out)
        for (const QJsonValue &v : entry.value(kAttachments).toArray())
            if (v.isObject())
                collected.append(v.toObject());
    for (QJsonObject &entry : out) {
        const QString name = lenient::scalarText(entry.value(kName));
        if (hasAttachments(entry) || name.trimmed().isEmpty())
            continue;
        for (const QJsonObject &file : collected) {
            if (!attachmentBelongsTo(file, name))
                continue;
            QJsonObject copy = file;
            copy.insert(kInvestigationName, name);
            const std::optional<ParsedOcrResult> parsed = ParsedOcrResult::tryParseAttachment(file, name);
            if (parsed && parsed->reportType)
                copy.insert(QStringLiteral("section_report_type"), *parsed->reportType);
            entry.insert(kAttachments, QJsonArray{copy});
            break;
        }
    }
    return out;
}

} // namespace orvanta
