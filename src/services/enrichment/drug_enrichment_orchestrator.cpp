#include "services/enrichment/drug_enrichment_orchestrator.h"

#include "services/api/reply_guard.h"
#include "services/database/medicine_database_service.h"
#include "services/database/safe_hoardex.h"
#include "utils/error_text.h"

#include <QCoroNetworkReply>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace orvanta {

namespace {

// A short hash of the name for the log: the name itself may be a patient's own wording.
QString nameHash(const QString &name)
{
    return QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

bool hasControlCharacters(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    }
    return false;
}

} // namespace

DrugEnrichmentSweepReport DrugEnrichmentSweepReport::skipped(QString reason)
{
    DrugEnrichmentSweepReport r;
    r.skipReason = std::move(reason);
    return r;
}

std::variant<MedicineData, QString> DrugEnrichmentOrchestrator::readMonograph(const QByteArray &body)
{
    if (body.size() > kMaxBodyBytes)
        return QStringLiteral("the answer is too large");
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return QStringLiteral("the answer is not a JSON object");
    const QJsonValue monograph = doc.object().value(QStringLiteral("monograph"));
    if (!monograph.isObject())
        return QStringLiteral("the answer holds no monograph");
    const QJsonObject m = monograph.toObject();
    QString texts[5];
    const char *keys[5] = {"brand_name", "generic_name", "dosage_form", "strength", "manufacturer"};
    for (int i = 0; i < 5; ++i) {
        const QJsonValue v = m.value(QLatin1String(keys[i]));
        if (!v.isUndefined() && !v.isNull() && !v.isString())
            return QStringLiteral("%1 is not a text").arg(QLatin1String(keys[i]));
        texts[i] = v.toString().trimmed();
        if (texts[i].size() > kMaxTextLength)
            return QStringLiteral("%1 is too long").arg(QLatin1String(keys[i]));
        if (hasControlCharacters(texts[i]))
            return QStringLiteral("%1 holds control characters").arg(QLatin1String(keys[i]));
    }
    if (texts[0].isEmpty() || texts[1].isEmpty())
        return QStringLiteral("the brand or generic name is missing");
    return MedicineData(texts[2], texts[0], texts[1], texts[3], texts[4], QStringLiteral("Enriched"));
}

QCoro::Task<DrugEnrichmentOrchestrator::Fetched> DrugEnrichmentOrchestrator::fetch(QString name)
{
    Fetched out;
    QUrl url(_deps.sourceUrl().trimmed() + QStringLiteral("/monograph"));
    // One query value, percent-encoded whole: "&", "#", "/" and Bangla arrive as typed.
    url.setQuery(QStringLiteral("name=") + QString::fromLatin1(QUrl::toPercentEncoding(name)), QUrl::StrictMode);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    ReplyGuard reply(_deps.http.get(request));
    co_await qCoro(reply.get()).waitForFinished(_deps.timeout);
    if (!reply.get()->isFinished()) {
        out.error = QStringLiteral("the drug source did not answer in time");
        co_return out;
    }
    out.status = reply.get()->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (out.status == 0) {
        out.error = reply.get()->errorString();
        co_return out;
    }
    out.body = reply.get()->read(kMaxBodyBytes + 1);
    co_return out;
}

QCoro::Task<bool> DrugEnrichmentOrchestrator::store(MedicineData row)
{
    auto opening = _deps.opener.open<MedicineData>(QString::fromLatin1(MedicineDatabaseService::kEnrichedBox));
    auto box = co_await opening;
    const QString key = (row.genericName + u'|' + row.medicineName + u'|' + row.powerStrength).toLower();
    co_await box->put(hoardex::HoardexKey(key), std::make_shared<MedicineData>(row));
    co_return true;
}

QCoro::Task<DrugEnrichmentSweepReport> DrugEnrichmentOrchestrator::enrichSingleDrug(QString drugName)
{
    const QString name = drugName.trimmed().toLower();
    if (name.isEmpty())
        co_return DrugEnrichmentSweepReport::skipped(QStringLiteral("no drug name"));
    if (!_deps.sourceUrl || _deps.sourceUrl().trimmed().isEmpty())
        co_return DrugEnrichmentSweepReport::skipped(QStringLiteral("no drug source is configured"));
    DrugEnrichmentSweepReport report;
    report.ran = true;
    try {
        const Fetched fetched = co_await fetch(name);
        if (fetched.error || (fetched.status != 404 && (fetched.status < 200 || fetched.status > 299))) {
            report.failed = 1;
            qWarning().noquote() << QStringLiteral("DrugEnrichmentOrchestrator.enrichSingleDrug: %1 status %2 %3")
                                        .arg(nameHash(name))
                                        .arg(fetched.status)
                                        .arg(fetched.error.value_or(QString()));
            co_return report;
        }
        if (fetched.status == 404) {
            report.failed = 1;
            co_return report;
        }
        auto read = readMonograph(fetched.body);
        if (auto *why = std::get_if<QString>(&read)) {
            report.failed = 1;
            report.problem = QStringLiteral("The drug source's answer was not used: ") + *why;
            qWarning().noquote() << QStringLiteral("DrugEnrichmentOrchestrator.enrichSingleDrug: %1 refused: %2")
                                        .arg(nameHash(name), *why);
            co_return report;
        }
        const MedicineData row = std::get<MedicineData>(read);
        const int score = QJsonDocument::fromJson(fetched.body)
                              .object()
                              .value(QStringLiteral("monograph"))
                              .toObject()
                              .value(QStringLiteral("completeness"))
                              .toInt(0);
        try {
            co_await store(row);
        } catch (const std::exception &e) {
            qWarning().noquote() << "DrugEnrichmentOrchestrator.enrichSingleDrug: box: " + errorText(e);
            co_return DrugEnrichmentSweepReport::skipped(kBoxesUnavailable);
        }
        co_await _deps.catalogue.reloadEnrichedData();
        (score >= kCompleteScore ? report.completed : report.partial) = 1;
        qInfo().noquote() << QStringLiteral("DrugEnrichmentOrchestrator.enrichSingleDrug: %1 stored, score %2")
                                 .arg(nameHash(name))
                                 .arg(score);
    } catch (const std::exception &e) {
        co_return DrugEnrichmentSweepReport::skipped(QStringLiteral("error: ") + errorText(e));
    }
    co_return report;
}

} // namespace orvanta
