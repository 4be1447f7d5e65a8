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

std::shared_ptr<InvestigationResult> InvestigationResultAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("InvestigationResult"));
    InvestigationResult::Init in;
    in.resultId = f.text(0);
    in.patientId = f.text(1);
    in.prescriptionId = f.optText(2);
    in.category = f.text(3);
    in.canonicalTestKey = f.text(4);
    in.rawName = f.text(5);
    in.groupKey = f.optText(6);
    if (f.has(7))
        in.payload = f.value(7).as<InvestigationPayload>();
    in.timestamp = f.dateTime(8);
    in.enteredAt = f.dateTime(9);
    in.enteredBy = f.optText(10);
    in.editedAt = f.optDateTime(11);
    in.editedBy = f.optText(12);
    in.sourceWire = f.text(13);
    in.attachmentIds = f.optTextList(14);
    in.ocrEngine = f.optText(15);
    in.ocrConfidence = f.optNumber(16);
    in.ocrStatus = f.optText(17);
    in.isCombinedSheetSection = f.boolean(18);
    in.combinedSheetSectionIndex = f.optInteger(19);
    in.syncStatusWire = f.text(20);
    in.serverRecordId = f.optText(21);
    in.legacyJsonRef = f.optText(22);
    in.clinicianConfirmed = f.boolean(23);
    in.sourcePageNumber = f.optInteger(24);
    return std::make_shared<InvestigationResult>(std::move(in));
}

void InvestigationResultAdapter::write(hoardex::BinaryWriter &writer, const InvestigationResult &v) const
{
    RecordFieldWriter w(writer, record_field_count::kInvestigationResult);
    w.field(0, HoardexValue(v.resultId));
    w.field(1, HoardexValue(v.patientId()));
    w.field(2, HoardexValue(v.prescriptionId()));
    w.field(3, HoardexValue(v.category()));
    w.field(4, HoardexValue(v.canonicalTestKey()));
    w.field(5, HoardexValue(v.rawName()));
    w.field(6, HoardexValue(v.groupKey()));
    w.field(7, HoardexValue(v.payload()));
    w.field(8, HoardexValue(v.timestamp));
    w.field(9, HoardexValue(v.enteredAt()));
    w.field(10, HoardexValue(v.enteredBy()));
    w.field(11, HoardexValue(v.editedAt()));
    w.field(12, HoardexValue(v.editedBy()));
    w.field(13, HoardexValue(v.sourceWire));
    w.textList(14, v.attachmentIds());
    w.field(15, HoardexValue(v.ocrEngine()));
    w.field(16, HoardexValue(v.ocrConfidence()));
    w.field(17, HoardexValue(v.ocrStatus()));
    w.field(18, HoardexValue(v.isCombinedSheetSection));
    w.field(19, HoardexValue(v.combinedSheetSectionIndex));
    w.field(20, HoardexValue(v.syncStatusWire));
    w.field(21, HoardexValue(v.serverRecordId));
    w.field(22, HoardexValue(v.legacyJsonRef()));
    w.field(23, HoardexValue(v.clinicianConfirmed));
    w.field(24, HoardexValue(v.sourcePageNumber));
}

} // namespace orvanta
