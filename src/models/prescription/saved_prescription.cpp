#include "models/prescription/saved_prescription.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QtEndian>

#include "hoardex/crypto/secure_random.h"
#include "models/json_reading.h"
#include "models/prescription/clinical_data_reconciler.h"
#include "utils/json_text_form.h"
#include "utils/parse_failure_logger.h"

namespace orvanta {

using hoardex::HoardexValue;

namespace {

const QString kSource = QStringLiteral("SavedPrescription");

std::optional<QString> nonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QString compact(const QJsonArray &list)
{
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

QString compact(const QJsonObject &map)
{
    return QString::fromUtf8(QJsonDocument(map).toJson(QJsonDocument::Compact));
}

std::optional<QString> encodeList(const std::optional<ClinicalEntryList> &entries)
{
    if (!entries)
        return std::nullopt;
    QJsonArray list;
    for (const QVariantMap &e : *entries)
        list.append(QJsonObject::fromVariantMap(e));
    return compact(list);
}

std::optional<QString> encodeDiagnoses(const std::optional<QList<DiagnosisEntry>> &entries)
{
    if (!entries)
        return std::nullopt;
    QJsonArray list;
    for (const DiagnosisEntry &e : *entries)
        list.append(json::toJson(e));
    return compact(list);
}

// One JSON value of any kind. QJsonDocument holds only maps and lists, so the text is read as
// the single element of a list; "1,2" and the empty text are decoding failures.
std::optional<QJsonValue> decodeAny(const QString &text, QString &error)
{
    QJsonParseError parseError;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = parseError.errorString();
        return std::nullopt;
    }
    if (doc.array().size() != 1) {
        error = QStringLiteral("not a single JSON value");
        return std::nullopt;
    }
    return doc.array().at(0);
}

QString typeName(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("bool");
    case QJsonValue::Double: return QStringLiteral("number");
    case QJsonValue::String: return QStringLiteral("string");
    case QJsonValue::Array: return QStringLiteral("list");
    case QJsonValue::Object: return QStringLiteral("map");
    default: return QStringLiteral("undefined");
    }
}

// Decodes a stored text; logs and gives nothing on failure.
std::optional<QJsonValue> decodeLogged(const QString &text, const QString &field, const QString &recordId)
{
    QString error;
    std::optional<QJsonValue> v = decodeAny(text, error);
    if (!v)
        ParseFailureLogger::log(QVariant(error), field, text, kSource, recordId);
    return v;
}

void logUnexpected(const QJsonValue &v, const QString &text, const QString &field, const QString &recordId)
{
    ParseFailureLogger::log(QVariant(QStringLiteral("unexpected type ") + typeName(v)), field, text, kSource,
                            recordId);
}

} // namespace

QString toName(PrescriptionType t)
{
    return t == PrescriptionType::indoor ? QStringLiteral("indoor") : QStringLiteral("outdoor");
}

PrescriptionType prescriptionTypeFromName(const QString &name)
{
    return name == QLatin1String("indoor") ? PrescriptionType::indoor : PrescriptionType::outdoor;
}

QString toString(PrescriptionType t)
{
    return QStringLiteral("PrescriptionType.") + toName(t);
}

QString SavedPrescription::_generateLocalPrescriptionUuid()
{
    constexpr quint32 kLow = 100000000;
    constexpr quint32 kSpan = 900000000;
    // Rejection keeps the draw uniform: 2^32 is not a multiple of the span.
    constexpr quint32 kLimit = quint32((quint64(1) << 32) / kSpan * kSpan);
    for (;;) {
        unsigned char bytes[4];
        hoardex::secureRandomFill(bytes, 4);
        const quint32 r = qFromLittleEndian<quint32>(bytes);
        if (r < kLimit)
            return QString::number(kLow + r % kSpan);
    }
}

QString SavedPrescription::qrPayload(const QString &prescriptionUuid)
{
    // Written by hand: QJsonObject would sort the keys, and scanners expect this order.
    const QByteArray uuid = QJsonDocument(QJsonArray{prescriptionUuid}).toJson(QJsonDocument::Compact);
    return QStringLiteral(R"({"type":"rx_lookup","uuid":)") + QString::fromUtf8(uuid.mid(1, uuid.size() - 2)) +
           QStringLiteral(R"(,"app":"orvanta","v":2})");
}

std::shared_ptr<SavedPrescription> SavedPrescription::create(const CreateInputs &in)
{
    auto p = std::make_shared<SavedPrescription>();
    p->prescriptionUuid = _generateLocalPrescriptionUuid();
    p->qrString = qrPayload(*p->prescriptionUuid);
    p->createdAt = QDateTime::currentDateTime();

    const PrescriptionPatientInfo &pi = in.patientInfo;
    p->patientName = pi.name();
    p->age = pi.age();
    p->gender = pi.gender();
    p->patientId = pi.patientId();
    p->internalPatientId = pi.internalPatientId();
    p->phone = pi.phone();
    p->bloodGroup = pi.bloodGroup();
    p->address = pi.address();

    const ClinicalData &cd = in.clinicalData;
    p->chiefComplaint = cd.chiefComplaint;
    p->examination = cd.examination;
    p->history = cd.history;
    p->diagnosis = cd.diagnosis;
    p->investigation = cd.investigation;
    p->systemicEnquiry = cd.systemicEnquiry;
    p->plan = nonEmpty(cd.plan);
    p->treatmentPlan = nonEmpty(cd.treatmentPlan);
    p->comorbidities = nonEmpty(cd.comorbidities);
    p->otNotes = nonEmpty(cd.otNotes);
    p->riskFactor = nonEmpty(cd.riskFactor);
    p->notes = nonEmpty(cd.notes);

    p->chiefComplaintDataJson = encodeList(cd.chiefComplaintData);
    p->investigationDataJson = encodeList(cd.investigationData);
    if (cd.examinationData)
        p->examinationDataJson = compact(QJsonObject::fromVariantMap(*cd.examinationData));
    p->historyDataJson = encodeList(cd.historyData);
    p->diagnosisDataJson = encodeDiagnoses(cd.diagnosisData);
    p->systemicEnquiryDataJson = encodeList(cd.systemicEnquiryData);
    p->comorbiditiesDataJson = encodeList(cd.comorbiditiesData);
    p->otNotesDataJson = encodeList(cd.otNotesData);
    p->riskFactorDataJson = encodeList(cd.riskFactorData);
    if (!cd.pastReportData.isEmpty())
        p->pastReportDataJson = encodeList(cd.pastReportData);

    for (const Medicine &m : in.medicines)
        p->medicines.append(SavedMedicine::fromMedicine(m));

    p->id = in.id;
    p->advice = in.advice;
    p->followUpDate = in.followUpDate;
    p->followUpItems = in.followUpItems;
    p->referralText = in.referralText;
    p->referralSelectionsJson = in.referralSelectionsJson;
    p->doctorName = in.doctorName;
    p->doctorQualification = in.doctorQualification;
    p->doctorRegistration = in.doctorRegistration;
    p->doctorSpecialization = in.doctorSpecialization;
    p->discountEnabled = in.discountEnabled;
    p->discountAmount = in.discountAmount;
    p->syncStatus = false;
    p->schemaVersion = kSchemaVersion;
    return p;
}

std::optional<ClinicalEntryList> SavedPrescription::_parseJsonListData(const std::optional<QString> &text,
                                                                       const QString &field,
                                                                       const QString &recordId)
{
    if (!text)
        return std::nullopt;
    const QString fieldName = field.isEmpty() ? QStringLiteral("jsonList") : field;
    const std::optional<QJsonValue> v = decodeLogged(*text, fieldName, recordId);
    if (!v || v->isString())
        return std::nullopt;
    if (!v->isArray()) {
        logUnexpected(*v, *text, fieldName, recordId);
        return std::nullopt;
    }
    ClinicalEntryList out;
    for (const QJsonValue &e : v->toArray())
        out.append(e.isObject() ? e.toObject().toVariantMap() : QVariantMap());
    return out;
}

std::optional<QList<DiagnosisEntry>> SavedPrescription::_parseJsonDiagnosisData(const std::optional<QString> &text,
                                                                                const QString &recordId)
{
    if (!text)
        return std::nullopt;
    const QString field = QStringLiteral("diagnosisDataJson");
    const std::optional<QJsonValue> v = decodeLogged(*text, field, recordId);
    if (!v || v->isString())
        return std::nullopt;
    if (!v->isArray()) {
        logUnexpected(*v, *text, field, recordId);
        return std::nullopt;
    }
    QList<DiagnosisEntry> out;
    for (const QJsonValue &e : v->toArray()) {
        DiagnosisEntry entry;
        if (e.isObject()) {
            const QJsonObject o = e.toObject();
            for (auto it = o.begin(); it != o.end(); ++it)
                entry.insert(it.key(), it.value().isNull() ? QString() : json::textForm(it.value()));
        }
        out.append(entry);
    }
    return out;
}

std::optional<ClinicalEntry> SavedPrescription::_parseJsonMapData(const std::optional<QString> &text,
                                                                  const QString &recordId)
{
    if (!text)
        return std::nullopt;
    const QString field = QStringLiteral("examinationDataJson");
    const std::optional<QJsonValue> v = decodeLogged(*text, field, recordId);
    if (!v)
        return std::nullopt;
    if (v->isString())
        return ClinicalEntry{{QStringLiteral("text"), v->toString()}};
    if (!v->isObject()) {
        logUnexpected(*v, *text, field, recordId);
        return std::nullopt;
    }
    return v->toObject().toVariantMap();
}

QString SavedPrescription::_formatDiagnosisPreview(const QList<DiagnosisEntry> &entries)
{
    QStringList texts;
    for (const DiagnosisEntry &e : entries) {
        QString t;
        if (e.value(QStringLiteral("query")) == QLatin1String("true"))
            t += QStringLiteral("? ");
        t += e.value(QStringLiteral("name"));
        const QString timeValue = e.value(QStringLiteral("timeValue"));
        if (!timeValue.isEmpty())
            t += QStringLiteral("  (") + timeValue + QLatin1Char(' ') + e.value(QStringLiteral("timeUnit")).toLower() +
                 QLatin1Char(')');
        const QString note = e.value(QStringLiteral("note"));
        if (!note.isEmpty())
            t += QStringLiteral("\n  ") + note;
        texts.append(t);
    }
    const QString joined = texts.join(QStringLiteral("\n• "));
    return joined.isEmpty() ? joined : QStringLiteral("• ") + joined;
}

QString SavedPrescription::_formatInvestigationPreview(const ClinicalEntryList &entries)
{
    QStringList texts;
    for (const QVariantMap &e : entries) {
        QString t = lenient::textOrEmpty(e.value(QStringLiteral("name")));
        const QString value = lenient::textOrEmpty(e.value(QStringLiteral("value")));
        if (!value.isEmpty())
            t += QStringLiteral(" - ") + value;
        const QString note = lenient::textOrEmpty(e.value(QStringLiteral("note")));
        if (!note.isEmpty())
            t += QStringLiteral(" (") + note + QLatin1Char(')');
        texts.append(t);
    }
    const QString joined = texts.join(QStringLiteral("\n• "));
    return joined.isEmpty() ? joined : QStringLiteral("• ") + joined;
}

ClinicalData SavedPrescription::toClinicalData() const
{
    const auto diagnosisEntries = _parseJsonDiagnosisData(diagnosisDataJson, id);
    const auto investigationEntries =
        _parseJsonListData(investigationDataJson, QStringLiteral("investigationDataJson"), id);
    const auto diagnoses = ClinicalDataReconciler::reconcileDiagnosis(diagnosis, diagnosisEntries);
    const auto investigations = ClinicalDataReconciler::reconcileInvestigation(investigation, investigationEntries);

    QString diagnosisText = diagnosis;
    if (diagnoses && !diagnosisEntries && !diagnosis.isEmpty())
        diagnosisText = _formatDiagnosisPreview(*diagnoses);
    QString investigationText = investigation;
    if (investigations && !investigationEntries && !investigation.isEmpty())
        investigationText = _formatInvestigationPreview(*investigations);

    const auto complaints = ClinicalDataReconciler::deduplicateChiefComplaints(
        _parseJsonListData(chiefComplaintDataJson, QStringLiteral("chiefComplaintDataJson"), id));
    const auto examinationData = _parseJsonMapData(examinationDataJson, id);

    QString complaintText = chiefComplaint;
    if (complaintText.isEmpty() && complaints && !complaints->isEmpty())
        complaintText = ClinicalDataReconciler::formatChiefComplaintPreview(*complaints);

    ClinicalData cd;
    cd.chiefComplaint = complaintText;
    cd.examination = ClinicalDataReconciler::resolveExaminationDisplay(examination, examinationData);
    cd.history = history;
    cd.diagnosis = diagnosisText;
    cd.investigation = investigationText;
    cd.plan = plan.value_or(QString());
    cd.treatmentPlan = treatmentPlan.value_or(QString());
    cd.systemicEnquiry = systemicEnquiry.value_or(QString());
    cd.notes = notes.value_or(QString());
    cd.comorbidities = comorbidities.value_or(QString());
    cd.otNotes = otNotes.value_or(QString());
    cd.riskFactor = riskFactor.value_or(QString());
    cd.chiefComplaintData = complaints;
    cd.examinationData = examinationData;
    cd.historyData = _parseJsonListData(historyDataJson, QStringLiteral("historyDataJson"), id);
    cd.systemicEnquiryData = _parseJsonListData(systemicEnquiryDataJson, QStringLiteral("systemicEnquiryDataJson"), id);
    cd.comorbiditiesData = _parseJsonListData(comorbiditiesDataJson, QStringLiteral("comorbiditiesDataJson"), id);
    cd.otNotesData = _parseJsonListData(otNotesDataJson, QStringLiteral("otNotesDataJson"), id);
    cd.riskFactorData = _parseJsonListData(riskFactorDataJson, QStringLiteral("riskFactorDataJson"), id);
    cd.diagnosisData = diagnoses;
    cd.investigationData = investigations;
    cd.pastReportData =
        _parseJsonListData(pastReportDataJson, QStringLiteral("pastReportDataJson"), id).value_or(ClinicalEntryList());
    return cd;
}

PrescriptionPatientInfo SavedPrescription::toPatientInfo() const
{
    PrescriptionPatientInfo::OptionalFields opt;
    opt.internalPatientId = internalPatientId;
    opt.phone = phone;
    opt.bloodGroup = bloodGroup;
    opt.address = address;
    return PrescriptionPatientInfo(patientName, age, gender, createdAt.date().toString(Qt::ISODate), patientId, opt);
}

QList<Medicine> SavedPrescription::toMedicineList() const
{
    QList<Medicine> out;
    for (const auto &m : medicines)
        out.append(m->toMedicine());
    return out;
}

QList<Medicine> SavedPrescription::toDrugList() const
{
    QList<Medicine> out;
    for (const auto &m : medicines)
        if (m->isDrug())
            out.append(m->toMedicine());
    return out;
}

QStringList SavedPrescription::chiefComplaintList() const
{
    const auto entries = _parseJsonListData(chiefComplaintDataJson);
    if (entries && !entries->isEmpty()) {
        QStringList names;
        for (const QVariantMap &e : *entries) {
            const QString name = lenient::textOrEmpty(e.value(QStringLiteral("name")));
            if (!name.isEmpty())
                names.append(name);
        }
        return names;
    }
    QStringList names;
    for (const QString &piece : chiefComplaint.split(QLatin1Char(','))) {
        const QString name = piece.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

namespace {

enum class SavedPrescriptionField : quint8 {
    id = 0,
    patientName = 1,
    patientId = 2,
    age = 3,
    gender = 4,
    phone = 5,
    bloodGroup = 6,
    address = 7,
    createdAt = 8,
    updatedAt = 9,
    chiefComplaint = 10,
    examination = 11,
    history = 12,
    diagnosis = 13,
    investigation = 14,
    medicines = 15,
    advice = 16,
    followUpDate = 17,
    referralText = 18,
    doctorName = 19,
    doctorRegistration = 20,
    doctorSpecialization = 21,
    doctorQualification = 22,
    chiefComplaintDataJson = 23,
    investigationDataJson = 24,
    examinationDataJson = 25,
    historyDataJson = 26,
    diagnosisDataJson = 27,
    pastReportDataJson = 28,
    followUpItems = 29,
    prescriptionUuid = 30,
    syncStatus = 31,
    lastSyncedAt = 32,
    serverId = 33,
    qrString = 34,
    internalPatientId = 35,
    systemicEnquiry = 36,
    systemicEnquiryDataJson = 37,
    notes = 38,
    discountEnabled = 39,
    discountAmount = 40,
    schemaVersion = 41,
    plan = 42,
    treatmentPlan = 43,
    comorbidities = 44,
    comorbiditiesDataJson = 45,
    otNotes = 46,
    otNotesDataJson = 47,
    riskFactor = 48,
    riskFactorDataJson = 49,
    referralSelectionsJson = 50,
};

} // namespace

std::shared_ptr<SavedPrescription> SavedPrescriptionAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("SavedPrescription"));
    auto p = std::make_shared<SavedPrescription>();
    p->id = f.text(SavedPrescriptionField::id);
    p->patientName = f.text(SavedPrescriptionField::patientName);
    p->patientId = f.text(SavedPrescriptionField::patientId);
    p->internalPatientId = f.optText(SavedPrescriptionField::internalPatientId);
    p->age = f.text(SavedPrescriptionField::age);
    p->gender = f.text(SavedPrescriptionField::gender);
    p->phone = f.optText(SavedPrescriptionField::phone);
    p->bloodGroup = f.optText(SavedPrescriptionField::bloodGroup);
    p->address = f.optText(SavedPrescriptionField::address);
    p->createdAt = f.dateTime(SavedPrescriptionField::createdAt);
    p->updatedAt = f.optDateTime(SavedPrescriptionField::updatedAt);
    p->chiefComplaint = f.text(SavedPrescriptionField::chiefComplaint);
    p->examination = f.text(SavedPrescriptionField::examination);
    p->history = f.text(SavedPrescriptionField::history);
    p->diagnosis = f.text(SavedPrescriptionField::diagnosis);
    p->investigation = f.text(SavedPrescriptionField::investigation);
    p->plan = f.optText(SavedPrescriptionField::plan);
    p->treatmentPlan = f.optText(SavedPrescriptionField::treatmentPlan);
    p->comorbidities = f.optText(SavedPrescriptionField::comorbidities);
    p->comorbiditiesDataJson = f.optText(SavedPrescriptionField::comorbiditiesDataJson);
    p->otNotes = f.optText(SavedPrescriptionField::otNotes);
    p->otNotesDataJson = f.optText(SavedPrescriptionField::otNotesDataJson);
    p->riskFactor = f.optText(SavedPrescriptionField::riskFactor);
    p->riskFactorDataJson = f.optText(SavedPrescriptionField::riskFactorDataJson);
    p->referralSelectionsJson = f.optText(SavedPrescriptionField::referralSelectionsJson);
    p->medicines = f.recordList<SavedMedicine>(SavedPrescriptionField::medicines);
    p->advice = f.textList(SavedPrescriptionField::advice);
    p->followUpDate = f.optDateTime(SavedPrescriptionField::followUpDate);
    p->referralText = f.optText(SavedPrescriptionField::referralText);
    p->followUpItems = f.optTextList(SavedPrescriptionField::followUpItems);
    p->doctorName = f.optText(SavedPrescriptionField::doctorName);
    p->doctorRegistration = f.optText(SavedPrescriptionField::doctorRegistration);
    p->doctorSpecialization = f.optText(SavedPrescriptionField::doctorSpecialization);
    p->doctorQualification = f.optText(SavedPrescriptionField::doctorQualification);
    p->chiefComplaintDataJson = f.optText(SavedPrescriptionField::chiefComplaintDataJson);
    p->investigationDataJson = f.optText(SavedPrescriptionField::investigationDataJson);
    p->examinationDataJson = f.optText(SavedPrescriptionField::examinationDataJson);
    p->historyDataJson = f.optText(SavedPrescriptionField::historyDataJson);
    p->diagnosisDataJson = f.optText(SavedPrescriptionField::diagnosisDataJson);
    p->pastReportDataJson = f.optText(SavedPrescriptionField::pastReportDataJson);
    p->systemicEnquiry = f.optText(SavedPrescriptionField::systemicEnquiry);
    p->systemicEnquiryDataJson = f.optText(SavedPrescriptionField::systemicEnquiryDataJson);
    p->notes = f.optText(SavedPrescriptionField::notes);
    p->discountEnabled = f.optBool(SavedPrescriptionField::discountEnabled);
    p->discountAmount = f.optText(SavedPrescriptionField::discountAmount);
    p->prescriptionUuid = f.optText(SavedPrescriptionField::prescriptionUuid);
    p->qrString = f.optText(SavedPrescriptionField::qrString);
    p->syncStatus = f.boolean(SavedPrescriptionField::syncStatus);
    p->lastSyncedAt = f.optDateTime(SavedPrescriptionField::lastSyncedAt);
    p->serverId = f.optText(SavedPrescriptionField::serverId);
    p->schemaVersion = f.optInteger(SavedPrescriptionField::schemaVersion); // no default: an old record has none
    return p;
}

void SavedPrescriptionAdapter::write(hoardex::BinaryWriter &writer, const SavedPrescription &p) const
{
    RecordFieldWriter w(writer, record_field_count::kSavedPrescription);
    w.field(SavedPrescriptionField::id, HoardexValue(p.id));
    w.field(SavedPrescriptionField::patientName, HoardexValue(p.patientName));
    w.field(SavedPrescriptionField::patientId, HoardexValue(p.patientId));
    w.field(SavedPrescriptionField::internalPatientId, HoardexValue(p.internalPatientId));
    w.field(SavedPrescriptionField::age, HoardexValue(p.age));
    w.field(SavedPrescriptionField::gender, HoardexValue(p.gender));
    w.field(SavedPrescriptionField::phone, HoardexValue(p.phone));
    w.field(SavedPrescriptionField::bloodGroup, HoardexValue(p.bloodGroup));
    w.field(SavedPrescriptionField::address, HoardexValue(p.address));
    w.field(SavedPrescriptionField::createdAt, HoardexValue(p.createdAt));
    w.field(SavedPrescriptionField::updatedAt, HoardexValue(p.updatedAt));
    w.field(SavedPrescriptionField::chiefComplaint, HoardexValue(p.chiefComplaint));
    w.field(SavedPrescriptionField::examination, HoardexValue(p.examination));
    w.field(SavedPrescriptionField::history, HoardexValue(p.history));
    w.field(SavedPrescriptionField::diagnosis, HoardexValue(p.diagnosis));
    w.field(SavedPrescriptionField::investigation, HoardexValue(p.investigation));
    w.field(SavedPrescriptionField::plan, HoardexValue(p.plan));
    w.field(SavedPrescriptionField::treatmentPlan, HoardexValue(p.treatmentPlan));
    w.field(SavedPrescriptionField::comorbidities, HoardexValue(p.comorbidities));
    w.field(SavedPrescriptionField::comorbiditiesDataJson, HoardexValue(p.comorbiditiesDataJson));
    w.field(SavedPrescriptionField::otNotes, HoardexValue(p.otNotes));
    w.field(SavedPrescriptionField::otNotesDataJson, HoardexValue(p.otNotesDataJson));
    w.field(SavedPrescriptionField::riskFactor, HoardexValue(p.riskFactor));
    w.field(SavedPrescriptionField::riskFactorDataJson, HoardexValue(p.riskFactorDataJson));
    w.field(SavedPrescriptionField::referralSelectionsJson, HoardexValue(p.referralSelectionsJson));
    w.recordList<SavedMedicine>(SavedPrescriptionField::medicines, p.medicines);
    w.textList(SavedPrescriptionField::advice, p.advice);
    w.field(SavedPrescriptionField::followUpDate, HoardexValue(p.followUpDate));
    w.field(SavedPrescriptionField::referralText, HoardexValue(p.referralText));
    w.textList(SavedPrescriptionField::followUpItems, p.followUpItems);
    w.field(SavedPrescriptionField::doctorName, HoardexValue(p.doctorName));
    w.field(SavedPrescriptionField::doctorRegistration, HoardexValue(p.doctorRegistration));
    w.field(SavedPrescriptionField::doctorSpecialization, HoardexValue(p.doctorSpecialization));
    w.field(SavedPrescriptionField::doctorQualification, HoardexValue(p.doctorQualification));
    w.field(SavedPrescriptionField::chiefComplaintDataJson, HoardexValue(p.chiefComplaintDataJson));
    w.field(SavedPrescriptionField::investigationDataJson, HoardexValue(p.investigationDataJson));
    w.field(SavedPrescriptionField::examinationDataJson, HoardexValue(p.examinationDataJson));
    w.field(SavedPrescriptionField::historyDataJson, HoardexValue(p.historyDataJson));
    w.field(SavedPrescriptionField::diagnosisDataJson, HoardexValue(p.diagnosisDataJson));
    w.field(SavedPrescriptionField::pastReportDataJson, HoardexValue(p.pastReportDataJson));
    w.field(SavedPrescriptionField::systemicEnquiry, HoardexValue(p.systemicEnquiry));
    w.field(SavedPrescriptionField::systemicEnquiryDataJson, HoardexValue(p.systemicEnquiryDataJson));
    w.field(SavedPrescriptionField::notes, HoardexValue(p.notes));
    w.field(SavedPrescriptionField::discountEnabled, HoardexValue(p.discountEnabled));
    w.field(SavedPrescriptionField::discountAmount, HoardexValue(p.discountAmount));
    w.field(SavedPrescriptionField::prescriptionUuid, HoardexValue(p.prescriptionUuid));
    w.field(SavedPrescriptionField::qrString, HoardexValue(p.qrString));
    w.field(SavedPrescriptionField::syncStatus, HoardexValue(p.syncStatus));
    w.field(SavedPrescriptionField::lastSyncedAt, HoardexValue(p.lastSyncedAt));
    w.field(SavedPrescriptionField::serverId, HoardexValue(p.serverId));
    w.field(SavedPrescriptionField::schemaVersion, HoardexValue(p.schemaVersion));
}

} // namespace orvanta
