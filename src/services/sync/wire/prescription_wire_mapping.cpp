#include "services/sync/wire/prescription_wire_mapping.h"

#include "services/sync/wire/medicine_wire_mapping.h"
#include "services/sync/wire/wire_reading.h"

#include <QDebug>
#include <QHostInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSysInfo>

namespace orvanta {

namespace {

using wire::absent;

// A stored JSON text, decoded; null when absent or empty. Invalid JSON fails the upload:
// sending it as null would erase the section on the server.
QJsonValue decoded(const std::optional<QString> &text, const char *field)
{
    if (!text || text->trimmed().isEmpty())
        return QJsonValue::Null;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(
            QStringLiteral("%1 is not valid JSON: %2").arg(QLatin1String(field), error.errorString()).toStdString());
    if (doc.isArray())
        return doc.array();
    if (doc.isObject())
        return doc.object();
    return QJsonValue::Null;
}

QJsonValue textOrNull(const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }

QJsonValue listOrNull(const QList<QJsonObject> &list)
{
    if (list.isEmpty())
        return QJsonValue::Null;
    QJsonArray a;
    for (const auto &o : list)
        a.append(o);
    return a;
}

QString isoOf(const QDateTime &t) { return t.toString(Qt::ISODateWithMs); }

bool isComorbidity(const QJsonObject &e)
{
    return lenient::textOrEmpty(e.value(QStringLiteral("forField"))) == QLatin1String("general");
}

bool isOtNote(const QJsonObject &e)
{
    const QJsonValue d = e.value(QStringLiteral("details"));
    return d.isObject() && d.toObject().contains(QStringLiteral("ot_procedure"))
        && !d.toObject().value(QStringLiteral("ot_procedure")).isNull();
}

// The entries' texts joined by line breaks: an operation note's procedure, else "name",
// else "text".
std::optional<QString> joinedTexts(const QList<QJsonObject> &entries, bool otNotes)
{
    QStringList out;
    for (const auto &e : entries) {
        QString t;
        const QJsonValue d = e.value(QStringLiteral("details"));
        if (otNotes && d.isObject())
            t = lenient::textOrEmpty(d.toObject().value(QStringLiteral("ot_procedure"))).trimmed();
        else if (e.contains(QStringLiteral("name")) && !e.value(QStringLiteral("name")).isNull())
            t = lenient::textOrEmpty(e.value(QStringLiteral("name"))).trimmed();
        else
            t = lenient::textOrEmpty(e.value(QStringLiteral("text"))).trimmed();
        if (!t.isEmpty())
            out.append(t);
    }
    if (out.isEmpty())
        return std::nullopt;
    return out.join(QLatin1Char('\n'));
}

// --- download readers ------------------------------------------------------------------

QString textOr(const QJsonValue &v, const QString &fallback) { return absent(v) ? fallback : lenient::textOrEmpty(v); }

// The first present value of the keys.
QJsonValue firstOf(const QJsonObject &o, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!absent(v))
            return v;
    }
    return QJsonValue(QJsonValue::Undefined);
}

// A section value as JSON text: objects and lists as they are, a text as a string literal.
std::optional<QString> encodedSection(const QJsonValue &v)
{
    if (absent(v))
        return std::nullopt;
    if (v.isObject() || v.isArray())
        return lenient::textOrEmpty(v);
    const QString wrapped = QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
    return wrapped.mid(1, wrapped.size() - 2);
}

QDateTime parseTime(const QJsonValue &v, const char *key)
{
    if (!v.isString())
        throw FormatError(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    QDateTime t = QDateTime::fromString(v.toString().trimmed(), Qt::ISODateWithMs);
    if (!t.isValid())
        throw FormatError(QStringLiteral("\"%1\" is not a date and time: %2").arg(QLatin1String(key), v.toString()));
    return t;
}

std::optional<QDateTime> parseFollowUp(const QJsonValue &v)
{
    if (absent(v))
        return std::nullopt;
    const QString text = lenient::textOrEmpty(v).trimmed();
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid()) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (d.isValid())
            t = d.startOfDay();
    }
    if (!t.isValid()) {
        qWarning().noquote() << "⚠️ Unreadable follow_up_date in a downloaded prescription:" << text;
        return std::nullopt;
    }
    return t;
}

QStringList textsOf(const QList<QJsonValue> &values)
{
    QStringList out;
    for (const auto &v : values)
        out.append(lenient::textOrEmpty(v));
    return out;
}

// The patient's part of a server object: its nested "patient", else the flat keys.
void readPatient(SavedPrescription &p, const QJsonObject &json)
{
    const QJsonValue patientValue = json.value(QStringLiteral("patient"));
    if (!absent(patientValue) && !patientValue.isObject())
        throw FormatError(QStringLiteral("\"patient\" is not an object"));
    const QJsonObject patient = patientValue.toObject();

    QJsonValue internal = patient.value(QStringLiteral("id"));
    if (absent(internal))
        internal = json.value(QStringLiteral("patient_id"));
    p.internalPatientId = lenient::textForm(internal);
    QJsonValue display = firstOf(patient, {"display_id", "patient_id"});
    if (absent(display))
        display = json.value(QStringLiteral("patient_id"));
    const QString displayText = lenient::textOrEmpty(display);
    p.patientId = displayText.isEmpty() ? p.internalPatientId.value_or(QString()) : displayText;
    auto patientField = [&](const char *key, const char *flat) {
        const QJsonValue v = patient.value(QLatin1String(key));
        return absent(v) ? json.value(QLatin1String(flat)) : v;
    };
    p.patientName = textOr(patientField("name", "patient_name"), QString());
    p.age = textOr(patientField("age", "patient_age"), QString());
    p.gender = textOr(patientField("gender", "patient_gender"), QString());
    p.phone = lenient::textForm(patientField("phone", "patient_phone"));
    p.bloodGroup = lenient::textForm(patientField("blood_group", "patient_blood_group"));
    p.address = lenient::textForm(patientField("address", "patient_address"));
}

// The clinical sections: texts, their "_data" JSON and the lists split out of the history.
void readSections(SavedPrescription &p, const QJsonObject &json)
{
    p.chiefComplaint = textOr(json.value(QStringLiteral("chief_complaint")), QString());
    p.examination = textOr(json.value(QStringLiteral("examination")), QString());
    p.history = textOr(json.value(QStringLiteral("history")), QString());
    p.diagnosis = textOr(json.value(QStringLiteral("diagnosis")), QString());
    p.investigation = textOr(json.value(QStringLiteral("investigation")), QString());
    p.plan = lenient::textForm(json.value(QStringLiteral("plan")));
    p.treatmentPlan = lenient::textForm(json.value(QStringLiteral("treatment_plan")));
    p.systemicEnquiry = lenient::textForm(json.value(QStringLiteral("systemic_enquiry")));
    p.riskFactor = lenient::textForm(json.value(QStringLiteral("risk_factor")));
    p.referralText = lenient::textForm(json.value(QStringLiteral("referral_text")));
    p.notes = lenient::textForm(json.value(QStringLiteral("notes")));

    using M = PrescriptionWireMapping;
    const QJsonValue history = json.value(QStringLiteral("history_data"));
    const QString comorbidities = textOr(json.value(QStringLiteral("comorbidities")), QString());
    p.comorbidities
        = comorbidities.isEmpty() ? M::comorbiditiesTextFromHistory(history) : std::optional<QString>(comorbidities);
    const QString otNotes = textOr(json.value(QStringLiteral("ot_notes")), QString());
    p.otNotes = otNotes.isEmpty() ? M::otNotesTextFromHistory(history) : std::optional<QString>(otNotes);

    p.chiefComplaintDataJson = encodedSection(json.value(QStringLiteral("chief_complaint_data")));
    p.examinationDataJson = encodedSection(json.value(QStringLiteral("examination_data")));
    p.historyDataJson = encodedSection(history);
    p.diagnosisDataJson = encodedSection(json.value(QStringLiteral("diagnosis_data")));
    p.investigationDataJson = encodedSection(json.value(QStringLiteral("investigation_data")));
    p.pastReportDataJson = encodedSection(json.value(QStringLiteral("past_report_data")));
    p.systemicEnquiryDataJson = encodedSection(json.value(QStringLiteral("systemic_enquiry_data")));
    p.riskFactorDataJson = encodedSection(json.value(QStringLiteral("risk_factor_data")));
    const QJsonValue comorbiditiesData = json.value(QStringLiteral("comorbidities_data"));
    p.comorbiditiesDataJson = absent(comorbiditiesData) ? M::encodeIfNonEmpty(M::comorbiditiesFromHistory(history))
                                                        : encodedSection(comorbiditiesData);
    const QJsonValue otNotesData = json.value(QStringLiteral("ot_notes_data"));
    p.otNotesDataJson
        = absent(otNotesData) ? M::encodeIfNonEmpty(M::otNotesFromHistory(history)) : encodedSection(otNotesData);
}

} // namespace

// --- history lists ---------------------------------------------------------------------

QList<QJsonObject> PrescriptionWireMapping::historyListFromJson(const QJsonValue &v)
{
    QList<QJsonObject> out;
    if (!v.isArray())
        return out;
    for (const QJsonValue &e : v.toArray())
        if (e.isObject())
            out.append(e.toObject());
    return out;
}

QList<QJsonObject> PrescriptionWireMapping::comorbiditiesFromHistory(const QJsonValue &decodedHistory)
{
    QList<QJsonObject> out;
    for (const auto &e : historyListFromJson(decodedHistory))
        if (isComorbidity(e))
            out.append(e);
    return out;
}

QList<QJsonObject> PrescriptionWireMapping::otNotesFromHistory(const QJsonValue &decodedHistory)
{
    QList<QJsonObject> out;
    for (const auto &e : historyListFromJson(decodedHistory))
        if (isOtNote(e))
            out.append(e);
    return out;
}

std::optional<QString> PrescriptionWireMapping::comorbiditiesTextFromHistory(const QJsonValue &decodedHistory)
{
    return joinedTexts(comorbiditiesFromHistory(decodedHistory), false);
}

std::optional<QString> PrescriptionWireMapping::otNotesTextFromHistory(const QJsonValue &decodedHistory)
{
    QStringList out;
    for (const QJsonObject &e : otNotesFromHistory(decodedHistory)) {
        const QJsonValue details = e.value(QStringLiteral("details"));
        const QJsonValue v = details.isObject() ? details.toObject().value(QStringLiteral("ot_procedure"))
                                                : e.value(QStringLiteral("name"));
        const QString t = lenient::textOrEmpty(v).trimmed();
        if (!t.isEmpty())
            out.append(t);
    }
    if (out.isEmpty())
        return std::nullopt;
    return out.join(QLatin1Char('\n'));
}

std::optional<QString> PrescriptionWireMapping::encodeIfNonEmpty(const QList<QJsonObject> &list)
{
    if (list.isEmpty())
        return std::nullopt;
    QJsonArray a;
    for (const auto &o : list)
        a.append(o);
    return lenient::textOrEmpty(QJsonValue(a));
}

// --- upload ----------------------------------------------------------------------------

QJsonObject PrescriptionWireMapping::clinicalExtrasForUpload(const SavedPrescription &p)
{
    const QJsonValue history = decoded(p.historyDataJson, "historyDataJson");
    QList<QJsonObject> rest;
    for (const auto &e : historyListFromJson(history))
        if (!isComorbidity(e) && !isOtNote(e))
            rest.append(e);

    QJsonObject x;
    x.insert(QStringLiteral("history_data"), listOrNull(rest));

    const QList<QJsonObject> comorbidityData = p.comorbiditiesDataJson && !p.comorbiditiesDataJson->trimmed().isEmpty()
        ? historyListFromJson(decoded(p.comorbiditiesDataJson, "comorbiditiesDataJson"))
        : comorbiditiesFromHistory(history);
    if (p.comorbidities && !p.comorbidities->trimmed().isEmpty())
        x.insert(QStringLiteral("comorbidities"), *p.comorbidities);
    else
        x.insert(QStringLiteral("comorbidities"), textOrNull(joinedTexts(comorbidityData, false)));
    x.insert(QStringLiteral("comorbidities_data"), listOrNull(comorbidityData));

    const QList<QJsonObject> otData = p.otNotesDataJson && !p.otNotesDataJson->trimmed().isEmpty()
        ? historyListFromJson(decoded(p.otNotesDataJson, "otNotesDataJson"))
        : otNotesFromHistory(history);
    if (p.otNotes && !p.otNotes->trimmed().isEmpty())
        x.insert(QStringLiteral("ot_notes"), *p.otNotes);
    else
        x.insert(QStringLiteral("ot_notes"), textOrNull(joinedTexts(otData, true)));
    x.insert(QStringLiteral("ot_notes_data"), listOrNull(otData));

    x.insert(QStringLiteral("risk_factor"),
             p.riskFactor && !p.riskFactor->trimmed().isEmpty() ? QJsonValue(*p.riskFactor)
                                                                : QJsonValue(QJsonValue::Null));
    x.insert(QStringLiteral("risk_factor_data"), decoded(p.riskFactorDataJson, "riskFactorDataJson"));
    return x;
}

QJsonValue PrescriptionWireMapping::discountForSync(const SavedPrescription &p)
{
    const QString amount = p.discountAmount.value_or(QString()).trimmed();
    if (p.discountEnabled.value_or(false) && !amount.isEmpty())
        return amount;
    return QJsonValue::Null;
}

QJsonObject PrescriptionWireMapping::prescriptionToJsonWithPatientId(const SavedPrescription &p,
                                                                     const QString &serverPatientId)
{
    const QJsonObject extras = clinicalExtrasForUpload(p);
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    QJsonObject b;
    b.insert(QStringLiteral("local_id"), p.id);
    bool isInt = false;
    const qint64 asInt = serverPatientId.toLongLong(&isInt);
    b.insert(QStringLiteral("patient_id"),
             decimal.match(serverPatientId).hasMatch() && isInt ? QJsonValue(asInt) : QJsonValue(serverPatientId));
    b.insert(QStringLiteral("chief_complaint"), p.chiefComplaint);
    b.insert(QStringLiteral("examination"), p.examination);
    b.insert(QStringLiteral("history"), p.history);
    b.insert(QStringLiteral("diagnosis"), p.diagnosis);
    b.insert(QStringLiteral("investigation"), p.investigation);
    b.insert(QStringLiteral("plan"), textOrNull(p.plan));
    b.insert(QStringLiteral("treatment_plan"), textOrNull(p.treatmentPlan));
    for (const char *key : {"comorbidities", "ot_notes", "risk_factor", "history_data", "comorbidities_data",
                            "ot_notes_data", "risk_factor_data"})
        b.insert(QLatin1String(key), extras.value(QLatin1String(key)));
    b.insert(QStringLiteral("chief_complaint_data"), decoded(p.chiefComplaintDataJson, "chiefComplaintDataJson"));
    b.insert(QStringLiteral("examination_data"), decoded(p.examinationDataJson, "examinationDataJson"));
    b.insert(QStringLiteral("diagnosis_data"), decoded(p.diagnosisDataJson, "diagnosisDataJson"));
    b.insert(QStringLiteral("investigation_data"), decoded(p.investigationDataJson, "investigationDataJson"));
    b.insert(QStringLiteral("past_report_data"), decoded(p.pastReportDataJson, "pastReportDataJson"));
    b.insert(QStringLiteral("systemic_enquiry"), textOrNull(p.systemicEnquiry));
    b.insert(QStringLiteral("systemic_enquiry_data"), decoded(p.systemicEnquiryDataJson, "systemicEnquiryDataJson"));
    QJsonArray medicines;
    for (const auto &m : p.medicines)
        if (m)
            medicines.append(MedicineWireMapping::savedMedicineToJson(*m));
    b.insert(QStringLiteral("medicines"), medicines);
    b.insert(QStringLiteral("advice_list"), QJsonArray::fromStringList(p.advice));
    b.insert(QStringLiteral("follow_up_date"),
             p.followUpDate ? QJsonValue(isoOf(*p.followUpDate).section(QLatin1Char('T'), 0, 0))
                            : QJsonValue(QJsonValue::Null));
    b.insert(QStringLiteral("follow_up_checklist"),
             p.followUpItems ? QJsonValue(QJsonArray::fromStringList(*p.followUpItems)) : QJsonValue(QJsonValue::Null));
    b.insert(QStringLiteral("referral_text"), textOrNull(p.referralText));
    const QString notes = p.notes.value_or(QString()).trimmed();
    b.insert(QStringLiteral("notes"), notes.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(notes));
    b.insert(QStringLiteral("discount"), discountForSync(p));
    b.insert(QStringLiteral("created_at"), isoOf(p.createdAt));
    b.insert(QStringLiteral("updated_at"),
             p.updatedAt ? QJsonValue(isoOf(*p.updatedAt)) : QJsonValue(QJsonValue::Null));
    b.insert(QStringLiteral("status"), QStringLiteral("completed"));
    b.insert(QStringLiteral("prescription_uuid"), textOrNull(p.prescriptionUuid));
    return b;
}

QJsonObject PrescriptionWireMapping::getDeviceInfo()
{
    try {
        const QByteArray machine = QSysInfo::machineUniqueId();
        QString name = QHostInfo::localHostName();
        if (name.isEmpty())
            name = QSysInfo::machineHostName();
        return QJsonObject{
            {QStringLiteral("device_id"), machine.isEmpty() ? QStringLiteral("unknown") : QString::fromLatin1(machine)},
            {QStringLiteral("device_name"), name}};
    } catch (const std::exception &e) {
        qWarning().noquote() << "⚠️ Could not get device info:" << e.what();
        return QJsonObject{{QStringLiteral("device_id"), QStringLiteral("unknown")},
                           {QStringLiteral("device_name"), QStringLiteral("Orvanta RX Desktop")}};
    }
}

QJsonObject PrescriptionWireMapping::uploadRequest(const QJsonObject &device, const QJsonArray &prescriptions)
{
    return QJsonObject{
        {QStringLiteral("device_id"), device.value(QStringLiteral("device_id"))},
        {QStringLiteral("device_name"), device.value(QStringLiteral("device_name"))},
        {QStringLiteral("prescriptions"), prescriptions},
        {QStringLiteral("generate_qr"), true},
        {QStringLiteral("qr_expiry_minutes"), kQrExpiryMinutes},
    };
}

QJsonObject PrescriptionWireMapping::qrRequest(const QString &serverId)
{
    return QJsonObject{{QStringLiteral("prescription_id"), serverId},
                       {QStringLiteral("expiry_minutes"), kQrExpiryMinutes}};
}

// --- download --------------------------------------------------------------------------

bool PrescriptionWireMapping::discountEnabledFromSync(const QJsonValue &value)
{
    return !lenient::textOrEmpty(value).trimmed().isEmpty();
}

std::optional<QString> PrescriptionWireMapping::discountAmountFromSync(const QJsonValue &value)
{
    const QString t = lenient::textOrEmpty(value).trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

QString PrescriptionWireMapping::serverKeyOf(const QJsonObject &json)
{
    return lenient::textOrEmpty(firstOf(json, {"uuid", "server_id", "id"}));
}

std::optional<QDateTime> PrescriptionWireMapping::serverEditTime(const QJsonObject &json)
{
    const QJsonValue v = firstOf(json, {"updated_at", "created_at"});
    if (absent(v))
        return std::nullopt;
    return parseTime(v, json.contains(QStringLiteral("updated_at")) ? "updated_at" : "created_at");
}

std::shared_ptr<SavedPrescription> PrescriptionWireMapping::jsonToPrescription(const QJsonObject &json)
{
    auto p = std::make_shared<SavedPrescription>();
    p->id = textOr(json.value(QStringLiteral("id")), QString::number(QDateTime::currentMSecsSinceEpoch()));
    p->serverId = lenient::textForm(firstOf(json, {"uuid", "server_id", "id"}));
    p->prescriptionUuid = lenient::textForm(json.value(QStringLiteral("prescription_uuid")));
    readPatient(*p, json);

    const QJsonValue created = json.value(QStringLiteral("created_at"));
    p->createdAt = absent(created) ? QDateTime::currentDateTime() : parseTime(created, "created_at");
    const QJsonValue updated = json.value(QStringLiteral("updated_at"));
    if (!absent(updated))
        p->updatedAt = parseTime(updated, "updated_at");

    readSections(*p, json);

    for (const QJsonObject &m : wire::objectsOf(json.value(QStringLiteral("medicines")), "medicines"))
        p->medicines.append(MedicineWireMapping::medicineFromJson(m));
    p->advice = textsOf(wire::listOf(json.value(QStringLiteral("advice_list")), "advice_list"));
    p->followUpDate = parseFollowUp(json.value(QStringLiteral("follow_up_date")));
    const QJsonValue checklist = json.value(QStringLiteral("follow_up_checklist"));
    const QJsonValue items = absent(checklist) ? json.value(QStringLiteral("follow_up_items")) : checklist;
    if (!absent(items))
        p->followUpItems = textsOf(wire::listOf(items, absent(checklist) ? "follow_up_items" : "follow_up_checklist"));

    const QJsonValue discount = json.value(QStringLiteral("discount"));
    p->discountEnabled = discountEnabledFromSync(discount);
    p->discountAmount = discountAmountFromSync(discount);
    p->doctorName = lenient::textForm(json.value(QStringLiteral("doctor_name")));
    p->doctorRegistration = lenient::textForm(json.value(QStringLiteral("doctor_registration")));
    p->doctorSpecialization = lenient::textForm(json.value(QStringLiteral("doctor_specialization")));
    p->doctorQualification = lenient::textForm(json.value(QStringLiteral("doctor_qualification")));
    p->syncStatus = true;
    return p;
}

} // namespace orvanta
