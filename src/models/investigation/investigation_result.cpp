#include "models/investigation/investigation_result.h"

#include <QJsonArray>

namespace orvanta {

using hoardex::HoardexValue;

namespace {

const QString kDash = QStringLiteral("\u2014");

void insertText(QJsonObject &o, const char *key, const std::optional<QString> &v)
{
    if (v)
        o.insert(QLatin1String(key), *v);
}

} // namespace

InvestigationResult::InvestigationResult(Init in)
    : resultId(std::move(in.resultId)),
      timestamp(std::move(in.timestamp)),
      sourceWire(std::move(in.sourceWire)),
      clinicianConfirmed(in.clinicianConfirmed),
      isCombinedSheetSection(in.isCombinedSheetSection),
      combinedSheetSectionIndex(in.combinedSheetSectionIndex),
      sourcePageNumber(in.sourcePageNumber),
      syncStatusWire(in.syncStatusWire.value_or(kLocalOnly)),
      serverRecordId(std::move(in.serverRecordId)),
      _patientId(std::move(in.patientId)),
      _prescriptionId(std::move(in.prescriptionId)),
      _category(std::move(in.category)),
      _canonicalTestKey(std::move(in.canonicalTestKey)),
      _rawName(std::move(in.rawName)),
      _groupKey(std::move(in.groupKey)),
      _payload(std::move(in.payload)),
      _enteredAt(std::move(in.enteredAt)),
      _enteredBy(std::move(in.enteredBy)),
      _editedAt(std::move(in.editedAt)),
      _editedBy(std::move(in.editedBy)),
      _attachmentIds(in.attachmentIds.value_or(QStringList())),
      _ocrEngine(std::move(in.ocrEngine)),
      _ocrConfidence(in.ocrConfidence),
      _ocrStatus(std::move(in.ocrStatus)),
      _legacyJsonRef(std::move(in.legacyJsonRef))
{
}

QString InvestigationResult::isoText(const QDateTime &dt)
{
    return dt.toString(Qt::ISODateWithMs);
}

QString InvestigationResult::summaryText() const
{
    return _payload ? _payload->summaryText() : kDash;
}

InvestigationFlagTier InvestigationResult::flagTier() const
{
    if (const auto *lab = dynamic_cast<const QuantitativeLabPayload *>(_payload.get()))
        return fromWire<InvestigationFlagTier>(lab->flagTier);
    return InvestigationFlagTier::unflagged;
}

bool InvestigationResult::isAbnormal() const
{
    const auto tier = flagTier();
    return tier != InvestigationFlagTier::normal && tier != InvestigationFlagTier::unflagged;
}

std::optional<double> InvestigationResult::canonicalValue() const
{
    if (const auto *lab = dynamic_cast<const QuantitativeLabPayload *>(_payload.get()))
        return lab->canonicalValue;
    return std::nullopt;
}

std::optional<QString> InvestigationResult::canonicalUnit() const
{
    if (const auto *lab = dynamic_cast<const QuantitativeLabPayload *>(_payload.get()))
        return lab->canonicalUnit;
    return std::nullopt;
}

bool InvestigationResult::isFilePlaceholder() const
{
    return sourceWire == QLatin1String("uploaded_pending_ocr")
           && dynamic_cast<const GenericNotePayload *>(_payload.get()) != nullptr;
}

bool InvestigationResult::isEmptyPlaceholder() const
{
    if (isFilePlaceholder())
        return true;
    const QString summary = summaryText().trimmed();
    if (!summary.isEmpty() && summary != kDash)
        return false;
    const QString key = _canonicalTestKey.toLower();
    if (key == QLatin1String("_uploaded_lab_report") || key == QLatin1String("other"))
        return true;
    const QString name = _rawName.trimmed().toLower();
    return name == QLatin1String("other") || name == QLatin1String("unassigned report")
           || name == QLatin1String("uploaded lab report");
}

QString InvestigationResult::dedupeKey() const
{
    QString subParameter;
    if (const auto *lab = dynamic_cast<const QuantitativeLabPayload *>(_payload.get()))
        subParameter = lab->subParameterKey.value_or(QString());
    const QDate day = timestamp.date();
    const QString dayText = QDateTime(day, QTime(0, 0), Qt::LocalTime).toString(Qt::ISODateWithMs);
    const QStringList parts {
        _patientId,
        _prescriptionId.value_or(QString()),
        _canonicalTestKey,
        _payload ? _payload->jsonType() : QStringLiteral("none"),
        subParameter,
        dayText,
        sourceWire,
        combinedSheetSectionIndex ? QString::number(*combinedSheetSectionIndex) : QString(),
    };
    return parts.join(u'|');
}

QJsonObject InvestigationResult::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("resultId"), resultId);
    o.insert(QStringLiteral("patientId"), _patientId);
    insertText(o, "prescriptionId", _prescriptionId);
    o.insert(QStringLiteral("category"), _category);
    o.insert(QStringLiteral("canonicalTestKey"), _canonicalTestKey);
    o.insert(QStringLiteral("rawName"), _rawName);
    insertText(o, "groupKey", _groupKey);
    if (_payload)
        o.insert(QStringLiteral("payload"), _payload->toJson());
    o.insert(QStringLiteral("timestamp"), isoText(timestamp));
    o.insert(QStringLiteral("enteredAt"), isoText(_enteredAt));
    insertText(o, "enteredBy", _enteredBy);
    if (_editedAt)
        o.insert(QStringLiteral("editedAt"), isoText(*_editedAt));
    insertText(o, "editedBy", _editedBy);
    o.insert(QStringLiteral("source"), sourceWire);
    if (!_attachmentIds.isEmpty())
        o.insert(QStringLiteral("attachmentIds"), QJsonArray::fromStringList(_attachmentIds));
    insertText(o, "ocrEngine", _ocrEngine);
    if (_ocrConfidence)
        o.insert(QStringLiteral("ocrConfidence"), *_ocrConfidence);
    insertText(o, "ocrStatus", _ocrStatus);
    if (isCombinedSheetSection)
        o.insert(QStringLiteral("isCombinedSheetSection"), true);
    if (combinedSheetSectionIndex)
        o.insert(QStringLiteral("combinedSheetSectionIndex"), *combinedSheetSectionIndex);
    o.insert(QStringLiteral("syncStatus"), syncStatusWire);
    insertText(o, "serverRecordId", serverRecordId);
    if (clinicianConfirmed)
        o.insert(QStringLiteral("clinicianConfirmed"), true);
    if (sourcePageNumber)
        o.insert(QStringLiteral("sourcePageNumber"), *sourcePageNumber);
    return o;
}

QString InvestigationResult::toString() const
{
    const QString iso = isoText(timestamp);
    return QStringLiteral("InvestigationResult(%1, %2, %3, %4)")
        .arg(_canonicalTestKey, summaryText(), iso.left(iso.indexOf(u'T')), sourceWire);
}

namespace {

enum class InvestigationResultField : quint8 {
    resultId = 0,
    patientId = 1,
    prescriptionId = 2,
    category = 3,
    canonicalTestKey = 4,
    rawName = 5,
    groupKey = 6,
    payload = 7,
    timestamp = 8,
    enteredAt = 9,
    enteredBy = 10,
    editedAt = 11,
    editedBy = 12,
    sourceWire = 13,
    attachmentIds = 14,
    ocrEngine = 15,
    ocrConfidence = 16,
    ocrStatus = 17,
    isCombinedSheetSection = 18,
    combinedSheetSectionIndex = 19,
    syncStatusWire = 20,
    serverRecordId = 21,
    legacyJsonRef = 22,
    clinicianConfirmed = 23,
    sourcePageNumber = 24,
};

} // namespace

std::shared_ptr<InvestigationResult> InvestigationResultAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("InvestigationResult"));
    InvestigationResult::Init in;
    in.resultId = f.text(InvestigationResultField::resultId);
    in.patientId = f.text(InvestigationResultField::patientId);
    in.prescriptionId = f.optText(InvestigationResultField::prescriptionId);
    in.category = f.text(InvestigationResultField::category);
    in.canonicalTestKey = f.text(InvestigationResultField::canonicalTestKey);
    in.rawName = f.text(InvestigationResultField::rawName);
    in.groupKey = f.optText(InvestigationResultField::groupKey);
    if (f.has(InvestigationResultField::payload))
        in.payload = f.value(InvestigationResultField::payload).as<InvestigationPayload>();
    in.timestamp = f.dateTime(InvestigationResultField::timestamp);
    in.enteredAt = f.dateTime(InvestigationResultField::enteredAt);
    in.enteredBy = f.optText(InvestigationResultField::enteredBy);
    in.editedAt = f.optDateTime(InvestigationResultField::editedAt);
    in.editedBy = f.optText(InvestigationResultField::editedBy);
    in.sourceWire = f.text(InvestigationResultField::sourceWire);
    in.attachmentIds = f.optTextList(InvestigationResultField::attachmentIds);
    in.ocrEngine = f.optText(InvestigationResultField::ocrEngine);
    in.ocrConfidence = f.optNumber(InvestigationResultField::ocrConfidence);
    in.ocrStatus = f.optText(InvestigationResultField::ocrStatus);
    in.isCombinedSheetSection = f.boolean(InvestigationResultField::isCombinedSheetSection);
    in.combinedSheetSectionIndex = f.optInteger(InvestigationResultField::combinedSheetSectionIndex);
    in.syncStatusWire = f.text(InvestigationResultField::syncStatusWire);
    in.serverRecordId = f.optText(InvestigationResultField::serverRecordId);
    in.legacyJsonRef = f.optText(InvestigationResultField::legacyJsonRef);
    in.clinicianConfirmed = f.boolean(InvestigationResultField::clinicianConfirmed);
    in.sourcePageNumber = f.optInteger(InvestigationResultField::sourcePageNumber);
    return std::make_shared<InvestigationResult>(std::move(in));
}

void InvestigationResultAdapter::write(hoardex::BinaryWriter &writer, const InvestigationResult &v) const
{
    RecordFieldWriter w(writer, record_field_count::kInvestigationResult);
    w.field(InvestigationResultField::resultId, HoardexValue(v.resultId));
    w.field(InvestigationResultField::patientId, HoardexValue(v.patientId()));
    w.field(InvestigationResultField::prescriptionId, HoardexValue(v.prescriptionId()));
    w.field(InvestigationResultField::category, HoardexValue(v.category()));
    w.field(InvestigationResultField::canonicalTestKey, HoardexValue(v.canonicalTestKey()));
    w.field(InvestigationResultField::rawName, HoardexValue(v.rawName()));
    w.field(InvestigationResultField::groupKey, HoardexValue(v.groupKey()));
    w.field(InvestigationResultField::payload, HoardexValue(v.payload()));
    w.field(InvestigationResultField::timestamp, HoardexValue(v.timestamp));
    w.field(InvestigationResultField::enteredAt, HoardexValue(v.enteredAt()));
    w.field(InvestigationResultField::enteredBy, HoardexValue(v.enteredBy()));
    w.field(InvestigationResultField::editedAt, HoardexValue(v.editedAt()));
    w.field(InvestigationResultField::editedBy, HoardexValue(v.editedBy()));
    w.field(InvestigationResultField::sourceWire, HoardexValue(v.sourceWire));
    w.textList(InvestigationResultField::attachmentIds, v.attachmentIds());
    w.field(InvestigationResultField::ocrEngine, HoardexValue(v.ocrEngine()));
    w.field(InvestigationResultField::ocrConfidence, HoardexValue(v.ocrConfidence()));
    w.field(InvestigationResultField::ocrStatus, HoardexValue(v.ocrStatus()));
    w.field(InvestigationResultField::isCombinedSheetSection, HoardexValue(v.isCombinedSheetSection));
    w.field(InvestigationResultField::combinedSheetSectionIndex, HoardexValue(v.combinedSheetSectionIndex));
    w.field(InvestigationResultField::syncStatusWire, HoardexValue(v.syncStatusWire));
    w.field(InvestigationResultField::serverRecordId, HoardexValue(v.serverRecordId));
    w.field(InvestigationResultField::legacyJsonRef, HoardexValue(v.legacyJsonRef()));
    w.field(InvestigationResultField::clinicianConfirmed, HoardexValue(v.clinicianConfirmed));
    w.field(InvestigationResultField::sourcePageNumber, HoardexValue(v.sourcePageNumber));
}

} // namespace orvanta
