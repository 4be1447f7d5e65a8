#include "services/database/prescription_validator.h"

#include "models/prescription/saved_prescription.h"
#include "utils/parse_failure_logger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace orvanta {

namespace {
const QString kPrescription = QStringLiteral("SavedPrescription");
const QString kMedicine = QStringLiteral("SavedMedicine");
} // namespace

PrescriptionValidator::Decoded PrescriptionValidator::decode(const QString &text)
{
    // QJsonDocument takes only a list or an object at the top; wrapping the text in a list
    // lets a bare value ("\"text\"", 3) read too. More than one element means the text held
    // several values, which is not JSON.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &error);
    if (error.error != QJsonParseError::NoError)
        return {std::nullopt, error.errorString()};
    const QJsonArray wrapped = doc.array();
    if (wrapped.size() != 1)
        return {std::nullopt, QStringLiteral("invalid JSON: expected exactly one value")};
    return {wrapped.first(), QString()};
}

QString PrescriptionValidator::typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Object: return QStringLiteral("object");
    case QJsonValue::Array: return QStringLiteral("list");
    case QJsonValue::String: return QStringLiteral("text");
    case QJsonValue::Double: return QStringLiteral("number");
    case QJsonValue::Bool: return QStringLiteral("boolean");
    default: return QStringLiteral("null");
    }
}

QStringList PrescriptionValidator::validate(SavedPrescription &prescription)
{
    QStringList findings;
    if (!prescription.schemaVersion)
        prescription.schemaVersion = SavedPrescription::kSchemaVersion;

    const QString &id = prescription.id;
    _checkJsonList(findings, prescription.chiefComplaintDataJson, QStringLiteral("chiefComplaintDataJson"), id);
    _checkJsonList(findings, prescription.investigationDataJson, QStringLiteral("investigationDataJson"), id);
    _checkJsonList(findings, prescription.historyDataJson, QStringLiteral("historyDataJson"), id);
    _checkJsonList(findings, prescription.diagnosisDataJson, QStringLiteral("diagnosisDataJson"), id);
    _checkJsonList(findings, prescription.systemicEnquiryDataJson, QStringLiteral("systemicEnquiryDataJson"), id);
    _checkJsonList(findings, prescription.pastReportDataJson, QStringLiteral("pastReportDataJson"), id);
    _checkJsonMap(findings, prescription.examinationDataJson, id);

    for (const auto &medicine : prescription.medicines) {
        if (!medicine || medicine->schedulesJson.isEmpty())
            continue;
        const Decoded decoded = decode(medicine->schedulesJson);
        QString reason;
        if (!decoded.value)
            reason = decoded.error;
        else if (!decoded.value->isArray())
            reason = QStringLiteral("expected list, got ") + typeName(*decoded.value);
        if (!reason.isEmpty())
            _flag(findings, kMedicine, QStringLiteral("schedulesJson"), medicine->id, medicine->schedulesJson, reason);
    }
    return findings;
}

void PrescriptionValidator::_checkJsonList(QStringList &findings, const std::optional<QString> &text,
                                           const QString &field, const QString &recordId)
{
    if (!text || text->isEmpty())
        return;
    const Decoded decoded = decode(*text);
    if (!decoded.value)
        _flag(findings, kPrescription, field, recordId, *text, decoded.error);
    else if (!decoded.value->isArray())
        _flag(findings, kPrescription, field, recordId, *text,
              QStringLiteral("expected list, got ") + typeName(*decoded.value));
}

void PrescriptionValidator::_checkJsonMap(QStringList &findings, const std::optional<QString> &text,
                                          const QString &recordId)
{
    if (!text || text->isEmpty())
        return;
    const QString field = QStringLiteral("examinationDataJson");
    const Decoded decoded = decode(*text);
    if (!decoded.value)
        _flag(findings, kPrescription, field, recordId, *text, decoded.error);
    else if (!decoded.value->isObject() && !decoded.value->isString())
        _flag(findings, kPrescription, field, recordId, *text,
              QStringLiteral("expected map, got ") + typeName(*decoded.value));
}

void PrescriptionValidator::_flag(QStringList &findings, const QString &source, const QString &field,
                                  const QString &recordId, const QString &raw, const QString &reason)
{
    findings.append(source + QLatin1Char('.') + field + QStringLiteral(": ") + reason);
    ParseFailureLogger::log(QVariant(reason), field, raw, source, recordId);
}

} // namespace orvanta
