#include "models/investigation/investigation_payload.h"

#include <cmath>

#include <QJsonArray>

namespace orvanta {

using hoardex::HoardexValue;

namespace {

const QString kDash = QStringLiteral("\u2014");

bool isBlank(const std::optional<QString> &s)
{
    return !s || s->trimmed().isEmpty();
}

// The first of the texts that is not blank, trimmed; "—" when all are blank.
QString firstFilled(std::initializer_list<const std::optional<QString> *> texts)
{
    for (const auto *t : texts)
        if (!isBlank(*t))
            return (*t)->trimmed();
    return kDash;
}

void insertText(QJsonObject &o, const char *key, const std::optional<QString> &v)
{
    if (v)
        o.insert(QLatin1String(key), *v);
}

QJsonObject typed(const InvestigationPayload &p)
{
    QJsonObject o;
    o.insert(QStringLiteral("type"), p.jsonType());
    return o;
}

HoardexValue value(const std::optional<QString> &v)
{
    return HoardexValue(v);
}

} // namespace

QString imagingModalityLabel(ImagingModality modality)
{
    switch (modality) {
    case ImagingModality::xray: return QStringLiteral("X-ray");
    case ImagingModality::usg: return QStringLiteral("Ultrasound");
    case ImagingModality::ct: return QStringLiteral("CT");
    case ImagingModality::mri: return QStringLiteral("MRI");
    case ImagingModality::functionalMri: return QStringLiteral("Functional MRI");
    case ImagingModality::spectCt: return QStringLiteral("SPECT-CT");
    case ImagingModality::petCt: return QStringLiteral("PET-CT");
    case ImagingModality::nuclearMedicine: return QStringLiteral("Nuclear medicine");
    case ImagingModality::mammography: return QStringLiteral("Mammography");
    case ImagingModality::dexa: return QStringLiteral("DEXA");
    case ImagingModality::fluoroscopy: return QStringLiteral("Fluoroscopy");
    case ImagingModality::angiography: return QStringLiteral("Angiography");
    case ImagingModality::other: return QStringLiteral("Other");
    }
    return QStringLiteral("Other");
}

// --- QuantitativeLabPayload ---------------------------------------------------------------------

QJsonObject QuantitativeLabPayload::toJson() const
{
    QJsonObject o = typed(*this);
    if (numericValue)
        o.insert(QStringLiteral("numericValue"), *numericValue);
    o.insert(QStringLiteral("rawValueText"), rawValueText);
    insertText(o, "enteredUnit", enteredUnit);
    insertText(o, "canonicalUnit", canonicalUnit);
    if (canonicalValue)
        o.insert(QStringLiteral("canonicalValue"), *canonicalValue);
    if (referenceRangeApplied)
        o.insert(QStringLiteral("referenceRangeApplied"), referenceRangeApplied->toJson());
    o.insert(QStringLiteral("flagTier"), flagTier);
    insertText(o, "subParameterKey", subParameterKey);
    insertText(o, "note", note);
    if (unitInferred)
        o.insert(QStringLiteral("unitInferred"), true);
    return o;
}

QString QuantitativeLabPayload::summaryText() const
{
    if (enteredUnit && !enteredUnit->isEmpty())
        return rawValueText + u' ' + *enteredUnit;
    return rawValueText;
}

bool QuantitativeLabPayload::isEmpty() const
{
    return rawValueText.trimmed().isEmpty() && !numericValue;
}

// --- report payloads ----------------------------------------------------------------------------

QJsonObject ImagingPayload::toJson() const
{
    QJsonObject o = typed(*this);
    o.insert(QStringLiteral("modality"), modalityWire);
    insertText(o, "bodyRegion", bodyRegion);
    insertText(o, "findings", findings);
    insertText(o, "impression", impression);
    insertText(o, "commentRecommendation", commentRecommendation);
    insertText(o, "technique", technique);
    return o;
}

QString ImagingPayload::summaryText() const
{
    return firstFilled({&impression, &findings});
}

bool ImagingPayload::isEmpty() const
{
    return isBlank(findings) && isBlank(impression) && isBlank(commentRecommendation);
}

QJsonObject HistopathologyPayload::toJson() const
{
    QJsonObject o = typed(*this);
    insertText(o, "specimenType", specimenType);
    insertText(o, "grossDescription", grossDescription);
    insertText(o, "microscopicDescription", microscopicDescription);
    insertText(o, "diagnosis", diagnosis);
    insertText(o, "margins", margins);
    insertText(o, "staging", staging);
    insertText(o, "commentRecommendation", commentRecommendation);
    return o;
}

QString HistopathologyPayload::summaryText() const
{
    return firstFilled({&diagnosis, &microscopicDescription});
}

bool HistopathologyPayload::isEmpty() const
{
    return isBlank(diagnosis) && isBlank(microscopicDescription) && isBlank(grossDescription);
}

QJsonObject CytologyPayload::toJson() const
{
    QJsonObject o = typed(*this);
    insertText(o, "specimenSite", specimenSite);
    insertText(o, "adequacy", adequacy);
    insertText(o, "cellularFindings", cellularFindings);
    insertText(o, "diagnosis", diagnosis);
    insertText(o, "reportingCategory", reportingCategory);
    insertText(o, "commentRecommendation", commentRecommendation);
    return o;
}

QString CytologyPayload::summaryText() const
{
    return firstFilled({&diagnosis, &reportingCategory, &cellularFindings});
}

bool CytologyPayload::isEmpty() const
{
    return isBlank(diagnosis) && isBlank(cellularFindings);
}

QJsonObject IhcMarker::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("markerName"), markerName);
    insertText(o, "result", result);
    insertText(o, "intensity", intensity);
    if (percentPositive)
        o.insert(QStringLiteral("percentPositive"), *percentPositive);
    return o;
}

QString IhcMarker::toString() const
{
    QStringList parts {markerName};
    if (result && !result->isEmpty())
        parts.append(*result);
    // A damaged percentage is left out rather than printed as "nan%".
    if (percentPositive && std::isfinite(*percentPositive))
        parts.append(QString::number(qint64(std::round(*percentPositive))) + u'%');
    return parts.join(u' ');
}

QJsonObject ImmunohistochemistryPayload::toJson() const
{
    QJsonObject o = typed(*this);
    QJsonArray list;
    for (const auto &m : markers)
        list.append(m->toJson());
    o.insert(QStringLiteral("markers"), list);
    insertText(o, "interpretation", interpretation);
    insertText(o, "commentRecommendation", commentRecommendation);
    return o;
}

QString ImmunohistochemistryPayload::summaryText() const
{
    if (!isBlank(interpretation))
        return interpretation->trimmed();
    if (markers.isEmpty())
        return kDash;
    QStringList parts;
    for (const auto &m : markers)
        parts.append(m->toString());
    return parts.join(QStringLiteral(", "));
}

bool ImmunohistochemistryPayload::isEmpty() const
{
    return markers.isEmpty() && isBlank(interpretation);
}

QJsonObject ProcedurePayload::toJson() const
{
    QJsonObject o = typed(*this);
    insertText(o, "procedureName", procedureName);
    insertText(o, "findings", findings);
    insertText(o, "impression", impression);
    insertText(o, "complications", complications);
    insertText(o, "commentRecommendation", commentRecommendation);
    return o;
}

QString ProcedurePayload::summaryText() const
{
    return firstFilled({&impression, &findings});
}

bool ProcedurePayload::isEmpty() const
{
    return isBlank(findings) && isBlank(impression);
}

QJsonObject GenericNotePayload::toJson() const
{
    QJsonObject o = typed(*this);
    o.insert(QStringLiteral("text"), text);
    insertText(o, "note", note);
    return o;
}

QString GenericNotePayload::summaryText() const
{
    return text.trimmed().isEmpty() ? kDash : text.trimmed();
}

bool GenericNotePayload::isEmpty() const
{
    return text.trimmed().isEmpty();
}

// --- adapters -------------------------------------------------------------------------------------

std::shared_ptr<QuantitativeLabPayload> QuantitativeLabPayloadAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("QuantitativeLabPayload"));
    auto p = std::make_shared<QuantitativeLabPayload>();
    p->numericValue = f.optNumber(0);
    p->rawValueText = f.text(1);
    p->enteredUnit = f.optText(2);
    p->canonicalUnit = f.optText(3);
    p->canonicalValue = f.optNumber(4);
    if (f.has(5))
        p->referenceRangeApplied = f.value(5).as<AppliedReferenceRange>();
    p->flagTier = f.text(6);
    p->subParameterKey = f.optText(7);
    p->note = f.optText(8);
    p->unitInferred = f.boolean(9);
    return p;
}

void QuantitativeLabPayloadAdapter::write(hoardex::BinaryWriter &writer, const QuantitativeLabPayload &v) const
{
    RecordFieldWriter w(writer, record_field_count::kQuantitativeLabPayload);
    w.field(0, HoardexValue(v.numericValue));
    w.field(1, HoardexValue(v.rawValueText));
    w.field(2, value(v.enteredUnit));
    w.field(3, value(v.canonicalUnit));
    w.field(4, HoardexValue(v.canonicalValue));
    w.field(5, HoardexValue(v.referenceRangeApplied));
    w.field(6, HoardexValue(v.flagTier));
    w.field(7, value(v.subParameterKey));
    w.field(8, value(v.note));
    w.field(9, HoardexValue(v.unitInferred));
}

std::shared_ptr<ImagingPayload> ImagingPayloadAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ImagingPayload"));
    auto p = std::make_shared<ImagingPayload>();
    p->modalityWire = f.text(0);
    p->bodyRegion = f.optText(1);
    p->findings = f.optText(2);
    p->impression = f.optText(3);
    p->commentRecommendation = f.optText(4);
    p->technique = f.optText(5);
    return p;
}

void ImagingPayloadAdapter::write(hoardex::BinaryWriter &writer, const ImagingPayload &v) const
{
    RecordFieldWriter w(writer, record_field_count::kImagingPayload);
    w.field(0, HoardexValue(v.modalityWire));
    w.field(1, value(v.bodyRegion));
    w.field(2, value(v.findings));
    w.field(3, value(v.impression));
    w.field(4, value(v.commentRecommendation));
    w.field(5, value(v.technique));
}

std::shared_ptr<HistopathologyPayload> HistopathologyPayloadAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("HistopathologyPayload"));
    auto p = std::make_shared<HistopathologyPayload>();
    p->specimenType = f.optText(0);
    p->grossDescription = f.optText(1);
    p->microscopicDescription = f.optText(2);
    p->diagnosis = f.optText(3);
    p->margins = f.optText(4);
    p->staging = f.optText(5);
    p->commentRecommendation = f.optText(6);
    return p;
}

void HistopathologyPayloadAdapter::write(hoardex::BinaryWriter &writer, const HistopathologyPayload &v) const
{
    RecordFieldWriter w(writer, record_field_count::kHistopathologyPayload);
    w.field(0, value(v.specimenType));
    w.field(1, value(v.grossDescription));
    w.field(2, value(v.microscopicDescription));
    w.field(3, value(v.diagnosis));
    w.field(4, value(v.margins));
    w.field(5, value(v.staging));
    w.field(6, value(v.commentRecommendation));
}

std::shared_ptr<CytologyPayload> CytologyPayloadAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("CytologyPayload"));
    auto p = std::make_shared<CytologyPayload>();
    p->specimenSite = f.optText(0);
    p->adequacy = f.optText(1);
    p->cellularFindings = f.optText(2);
    p->diagnosis = f.optText(3);
    p->reportingCategory = f.optText(4);
    p->commentRecommendation = f.optText(5);
    return p;
}

void CytologyPayloadAdapter::write(hoardex::BinaryWriter &writer, const CytologyPayload &v) const
{
    RecordFieldWriter w(writer, record_field_count::kCytologyPayload);
    w.field(0, value(v.specimenSite));
    w.field(1, value(v.adequacy));
    w.field(2, value(v.cellularFindings));
    w.field(3, value(v.diagnosis));
    w.field(4, value(v.reportingCategory));
    w.field(5, value(v.commentRecommendation));
}

std::shared_ptr<ImmunohistochemistryPayload>
ImmunohistochemistryPayloadAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ImmunohistochemistryPayload"));
    auto p = std::make_shared<ImmunohistochemistryPayload>();
    p->markers = f.recordList<IhcMarker>(0);
    p->interpretation = f.optText(1);
    p->commentRecommendation = f.optText(2);
    return p;
}

void ImmunohistochemistryPayloadAdapter::write(hoardex::BinaryWriter &writer,
                                               const ImmunohistochemistryPayload &v) const
{
    RecordFieldWriter w(writer, record_field_count::kImmunohistochemistryPayload);
    w.recordList<IhcMarker>(0, v.markers);
    w.field(1, value(v.interpretation));
    w.field(2, value(v.commentRecommendation));
}

std::shared_ptr<ProcedurePayload> ProcedurePayloadAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ProcedurePayload"));
    auto p = std::make_shared<ProcedurePayload>();
    p->procedureName = f.optText(0);
    p->findings = f.optText(1);
    p->impression = f.optText(2);
    p->complications = f.optText(3);
    p->commentRecommendation = f.optText(4);
    return p;
}

void ProcedurePayloadAdapter::write(hoardex::BinaryWriter &writer, const ProcedurePayload &v) const
{
    RecordFieldWriter w(writer, record_field_count::kProcedurePayload);
    w.field(0, value(v.procedureName));
    w.field(1, value(v.findings));
    w.field(2, value(v.impression));
    w.field(3, value(v.complications));
    w.field(4, value(v.commentRecommendation));
}

std::shared_ptr<GenericNotePayload> GenericNotePayloadAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("GenericNotePayload"));
    auto p = std::make_shared<GenericNotePayload>();
    p->text = f.text(0);
    p->note = f.optText(1);
    return p;
}

void GenericNotePayloadAdapter::write(hoardex::BinaryWriter &writer, const GenericNotePayload &v) const
{
    RecordFieldWriter w(writer, record_field_count::kGenericNotePayload);
    w.field(0, HoardexValue(v.text));
    w.field(1, value(v.note));
}

std::shared_ptr<IhcMarker> IhcMarkerAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("IhcMarker"));
    auto m = std::make_shared<IhcMarker>();
    m->markerName = f.text(0);
    m->result = f.optText(1);
    m->intensity = f.optText(2);
    m->percentPositive = f.optNumber(3);
    return m;
}

void IhcMarkerAdapter::write(hoardex::BinaryWriter &writer, const IhcMarker &v) const
{
    RecordFieldWriter w(writer, record_field_count::kIhcMarker);
    w.field(0, HoardexValue(v.markerName));
    w.field(1, value(v.result));
    w.field(2, value(v.intensity));
    w.field(3, HoardexValue(v.percentPositive));
}

} // namespace orvanta
