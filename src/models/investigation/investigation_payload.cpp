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

namespace {

enum class QuantitativeLabPayloadField : quint8 {
    numericValue = 0,
    rawValueText = 1,
    enteredUnit = 2,
    canonicalUnit = 3,
    canonicalValue = 4,
    referenceRangeApplied = 5,
    flagTier = 6,
    subParameterKey = 7,
    note = 8,
    unitInferred = 9,
};

} // namespace

std::shared_ptr<QuantitativeLabPayload> QuantitativeLabPayloadAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("QuantitativeLabPayload"));
    auto p = std::make_shared<QuantitativeLabPayload>();
    p->numericValue = f.optNumber(QuantitativeLabPayloadField::numericValue);
    p->rawValueText = f.text(QuantitativeLabPayloadField::rawValueText);
    p->enteredUnit = f.optText(QuantitativeLabPayloadField::enteredUnit);
    p->canonicalUnit = f.optText(QuantitativeLabPayloadField::canonicalUnit);
    p->canonicalValue = f.optNumber(QuantitativeLabPayloadField::canonicalValue);
    if (f.has(QuantitativeLabPayloadField::referenceRangeApplied))
        p->referenceRangeApplied
            = f.value(QuantitativeLabPayloadField::referenceRangeApplied).as<AppliedReferenceRange>();
    p->flagTier = f.text(QuantitativeLabPayloadField::flagTier);
    p->subParameterKey = f.optText(QuantitativeLabPayloadField::subParameterKey);
    p->note = f.optText(QuantitativeLabPayloadField::note);
    p->unitInferred = f.boolean(QuantitativeLabPayloadField::unitInferred);
    return p;
}

void QuantitativeLabPayloadAdapter::write(hoardex::BinaryWriter &writer, const QuantitativeLabPayload &v) const
{
    RecordFieldWriter w(writer, record_field_count::kQuantitativeLabPayload);
    w.field(QuantitativeLabPayloadField::numericValue, HoardexValue(v.numericValue));
    w.field(QuantitativeLabPayloadField::rawValueText, HoardexValue(v.rawValueText));
    w.field(QuantitativeLabPayloadField::enteredUnit, value(v.enteredUnit));
    w.field(QuantitativeLabPayloadField::canonicalUnit, value(v.canonicalUnit));
    w.field(QuantitativeLabPayloadField::canonicalValue, HoardexValue(v.canonicalValue));
    w.field(QuantitativeLabPayloadField::referenceRangeApplied, HoardexValue(v.referenceRangeApplied));
    w.field(QuantitativeLabPayloadField::flagTier, HoardexValue(v.flagTier));
    w.field(QuantitativeLabPayloadField::subParameterKey, value(v.subParameterKey));
    w.field(QuantitativeLabPayloadField::note, value(v.note));
    w.field(QuantitativeLabPayloadField::unitInferred, HoardexValue(v.unitInferred));
}

namespace {

enum class ImagingPayloadField : quint8 {
    modalityWire = 0,
    bodyRegion = 1,
    findings = 2,
    impression = 3,
    commentRecommendation = 4,
    technique = 5,
};

} // namespace

std::shared_ptr<ImagingPayload> ImagingPayloadAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ImagingPayload"));
    auto p = std::make_shared<ImagingPayload>();
    p->modalityWire = f.text(ImagingPayloadField::modalityWire);
    p->bodyRegion = f.optText(ImagingPayloadField::bodyRegion);
    p->findings = f.optText(ImagingPayloadField::findings);
    p->impression = f.optText(ImagingPayloadField::impression);
    p->commentRecommendation = f.optText(ImagingPayloadField::commentRecommendation);
    p->technique = f.optText(ImagingPayloadField::technique);
    return p;
}

void ImagingPayloadAdapter::write(hoardex::BinaryWriter &writer, const ImagingPayload &v) const
{
    RecordFieldWriter w(writer, record_field_count::kImagingPayload);
    w.field(ImagingPayloadField::modalityWire, HoardexValue(v.modalityWire));
    w.field(ImagingPayloadField::bodyRegion, value(v.bodyRegion));
    w.field(ImagingPayloadField::findings, value(v.findings));
    w.field(ImagingPayloadField::impression, value(v.impression));
    w.field(ImagingPayloadField::commentRecommendation, value(v.commentRecommendation));
    w.field(ImagingPayloadField::technique, value(v.technique));
}

namespace {

enum class HistopathologyPayloadField : quint8 {
    specimenType = 0,
    grossDescription = 1,
    microscopicDescription = 2,
    diagnosis = 3,
    margins = 4,
    staging = 5,
    commentRecommendation = 6,
};

} // namespace

std::shared_ptr<HistopathologyPayload> HistopathologyPayloadAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("HistopathologyPayload"));
    auto p = std::make_shared<HistopathologyPayload>();
    p->specimenType = f.optText(HistopathologyPayloadField::specimenType);
    p->grossDescription = f.optText(HistopathologyPayloadField::grossDescription);
    p->microscopicDescription = f.optText(HistopathologyPayloadField::microscopicDescription);
    p->diagnosis = f.optText(HistopathologyPayloadField::diagnosis);
    p->margins = f.optText(HistopathologyPayloadField::margins);
    p->staging = f.optText(HistopathologyPayloadField::staging);
    p->commentRecommendation = f.optText(HistopathologyPayloadField::commentRecommendation);
    return p;
}

void HistopathologyPayloadAdapter::write(hoardex::BinaryWriter &writer, const HistopathologyPayload &v) const
{
    RecordFieldWriter w(writer, record_field_count::kHistopathologyPayload);
    w.field(HistopathologyPayloadField::specimenType, value(v.specimenType));
    w.field(HistopathologyPayloadField::grossDescription, value(v.grossDescription));
    w.field(HistopathologyPayloadField::microscopicDescription, value(v.microscopicDescription));
    w.field(HistopathologyPayloadField::diagnosis, value(v.diagnosis));
    w.field(HistopathologyPayloadField::margins, value(v.margins));
    w.field(HistopathologyPayloadField::staging, value(v.staging));
    w.field(HistopathologyPayloadField::commentRecommendation, value(v.commentRecommendation));
}

namespace {

enum class CytologyPayloadField : quint8 {
    specimenSite = 0,
    adequacy = 1,
    cellularFindings = 2,
    diagnosis = 3,
    reportingCategory = 4,
    commentRecommendation = 5,
};

} // namespace

std::shared_ptr<CytologyPayload> CytologyPayloadAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("CytologyPayload"));
    auto p = std::make_shared<CytologyPayload>();
    p->specimenSite = f.optText(CytologyPayloadField::specimenSite);
    p->adequacy = f.optText(CytologyPayloadField::adequacy);
    p->cellularFindings = f.optText(CytologyPayloadField::cellularFindings);
    p->diagnosis = f.optText(CytologyPayloadField::diagnosis);
    p->reportingCategory = f.optText(CytologyPayloadField::reportingCategory);
    p->commentRecommendation = f.optText(CytologyPayloadField::commentRecommendation);
    return p;
}

void CytologyPayloadAdapter::write(hoardex::BinaryWriter &writer, const CytologyPayload &v) const
{
    RecordFieldWriter w(writer, record_field_count::kCytologyPayload);
    w.field(CytologyPayloadField::specimenSite, value(v.specimenSite));
    w.field(CytologyPayloadField::adequacy, value(v.adequacy));
    w.field(CytologyPayloadField::cellularFindings, value(v.cellularFindings));
    w.field(CytologyPayloadField::diagnosis, value(v.diagnosis));
    w.field(CytologyPayloadField::reportingCategory, value(v.reportingCategory));
    w.field(CytologyPayloadField::commentRecommendation, value(v.commentRecommendation));
}

namespace {

enum class ImmunohistochemistryPayloadField : quint8 {
    markers = 0,
    interpretation = 1,
    commentRecommendation = 2,
};

} // namespace

std::shared_ptr<ImmunohistochemistryPayload>
ImmunohistochemistryPayloadAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ImmunohistochemistryPayload"));
    auto p = std::make_shared<ImmunohistochemistryPayload>();
    p->markers = f.recordList<IhcMarker>(ImmunohistochemistryPayloadField::markers);
    p->interpretation = f.optText(ImmunohistochemistryPayloadField::interpretation);
    p->commentRecommendation = f.optText(ImmunohistochemistryPayloadField::commentRecommendation);
    return p;
}

void ImmunohistochemistryPayloadAdapter::write(hoardex::BinaryWriter &writer,
                                               const ImmunohistochemistryPayload &v) const
{
    RecordFieldWriter w(writer, record_field_count::kImmunohistochemistryPayload);
    w.recordList<IhcMarker>(ImmunohistochemistryPayloadField::markers, v.markers);
    w.field(ImmunohistochemistryPayloadField::interpretation, value(v.interpretation));
    w.field(ImmunohistochemistryPayloadField::commentRecommendation, value(v.commentRecommendation));
}

namespace {

enum class ProcedurePayloadField : quint8 {
    procedureName = 0,
    findings = 1,
    impression = 2,
    complications = 3,
    commentRecommendation = 4,
};

} // namespace

std::shared_ptr<ProcedurePayload> ProcedurePayloadAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ProcedurePayload"));
    auto p = std::make_shared<ProcedurePayload>();
    p->procedureName = f.optText(ProcedurePayloadField::procedureName);
    p->findings = f.optText(ProcedurePayloadField::findings);
    p->impression = f.optText(ProcedurePayloadField::impression);
    p->complications = f.optText(ProcedurePayloadField::complications);
    p->commentRecommendation = f.optText(ProcedurePayloadField::commentRecommendation);
    return p;
}

void ProcedurePayloadAdapter::write(hoardex::BinaryWriter &writer, const ProcedurePayload &v) const
{
    RecordFieldWriter w(writer, record_field_count::kProcedurePayload);
    w.field(ProcedurePayloadField::procedureName, value(v.procedureName));
    w.field(ProcedurePayloadField::findings, value(v.findings));
    w.field(ProcedurePayloadField::impression, value(v.impression));
    w.field(ProcedurePayloadField::complications, value(v.complications));
    w.field(ProcedurePayloadField::commentRecommendation, value(v.commentRecommendation));
}

namespace {

enum class GenericNotePayloadField : quint8 {
    text = 0,
    note = 1,
};

} // namespace

std::shared_ptr<GenericNotePayload> GenericNotePayloadAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("GenericNotePayload"));
    auto p = std::make_shared<GenericNotePayload>();
    p->text = f.text(GenericNotePayloadField::text);
    p->note = f.optText(GenericNotePayloadField::note);
    return p;
}

void GenericNotePayloadAdapter::write(hoardex::BinaryWriter &writer, const GenericNotePayload &v) const
{
    RecordFieldWriter w(writer, record_field_count::kGenericNotePayload);
    w.field(GenericNotePayloadField::text, HoardexValue(v.text));
    w.field(GenericNotePayloadField::note, value(v.note));
}

namespace {

enum class IhcMarkerField : quint8 {
    markerName = 0,
    result = 1,
    intensity = 2,
    percentPositive = 3,
};

} // namespace

std::shared_ptr<IhcMarker> IhcMarkerAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("IhcMarker"));
    auto m = std::make_shared<IhcMarker>();
    m->markerName = f.text(IhcMarkerField::markerName);
    m->result = f.optText(IhcMarkerField::result);
    m->intensity = f.optText(IhcMarkerField::intensity);
    m->percentPositive = f.optNumber(IhcMarkerField::percentPositive);
    return m;
}

void IhcMarkerAdapter::write(hoardex::BinaryWriter &writer, const IhcMarker &v) const
{
    RecordFieldWriter w(writer, record_field_count::kIhcMarker);
    w.field(IhcMarkerField::markerName, HoardexValue(v.markerName));
    w.field(IhcMarkerField::result, value(v.result));
    w.field(IhcMarkerField::intensity, value(v.intensity));
    w.field(IhcMarkerField::percentPositive, HoardexValue(v.percentPositive));
}

} // namespace orvanta
