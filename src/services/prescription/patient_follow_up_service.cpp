#include "services/prescription/patient_follow_up_service.h"

#include "utils/json_text_form.h"
#include "utils/patient_id.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace orvanta {

namespace {

using Keys = std::initializer_list<const char *>;

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// The value of the first key that is present (not missing, not null).
std::optional<QJsonValue> firstPresent(const QJsonObject &o, Keys keys)
{
    for (const char *k : keys) {
        const QJsonValue v = o.value(QLatin1String(k));
        if (!v.isNull() && !v.isUndefined())
            return v;
    }
    return std::nullopt;
}

std::optional<QString> textOf(const QJsonObject &o, Keys keys)
{
    const auto v = firstPresent(o, keys);
    return v ? lenient::textForm(*v) : std::nullopt;
}

QString textOr(const QJsonObject &o, Keys keys, const QString &fallback = QString())
{
    return textOf(o, keys).value_or(fallback);
}

// Trimmed, and none when empty.
std::optional<QString> trimmedText(const QJsonObject &o, Keys keys)
{
    const auto t = textOf(o, keys);
    if (!t || t->trimmed().isEmpty())
        return std::nullopt;
    return t->trimmed();
}

QString jsonTextOf(const QJsonValue &v)
{
    if (v.isArray() || v.isObject())
        return lenient::textForm(v).value_or(QString());
    // A scalar as JSON: the one element of a list, brackets dropped.
    const QByteArray list = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(list.mid(1, list.size() - 2));
}

std::optional<QString> jsonOfFirst(const QJsonObject &o, Keys keys)
{
    const auto v = firstPresent(o, keys);
    return v ? std::optional<QString>(jsonTextOf(*v)) : std::nullopt;
}

// As jsonOfFirst, with an empty list counted as absent.
std::optional<QString> jsonOfFilled(const QJsonObject &o, const char *key)
{
    const auto v = firstPresent(o, {key});
    if (!v || (v->isArray() && v->toArray().isEmpty()))
        return std::nullopt;
    return jsonTextOf(*v);
}

QString elementText(const QJsonValue &v) { return lenient::textForm(v).value_or(QStringLiteral("null")); }

// The trimmed texts of a list's elements, blank ones dropped.
QStringList trimmedTexts(const QJsonArray &list)
{
    QStringList out;
    for (const QJsonValue &v : list)
        if (const QString t = elementText(v).trimmed(); !t.isEmpty())
            out.append(t);
    return out;
}

// Items of a section value: list elements (a map by its "name", "value" or "title"), or the
// comma-separated parts of a text.
QStringList extractItems(const std::optional<QJsonValue> &value)
{
    QStringList out;
    if (!value)
        return out;
    if (value->isArray()) {
        for (const QJsonValue &e : value->toArray()) {
            QString t = elementText(e);
            if (e.isObject())
                if (const auto named = textOf(e.toObject(), {"name", "value", "title"}))
                    t = *named;
            if (!t.isEmpty())
                out.append(t);
        }
    } else if (value->isString()) {
        for (const QString &part : value->toString().split(QLatin1Char(',')))
            if (const QString t = part.trimmed(); !t.isEmpty())
                out.append(t);
    }
    return out;
}

QString joinedItems(const QJsonObject &o, Keys keys)
{
    return extractItems(firstPresent(o, keys)).join(QStringLiteral(", "));
}

std::shared_ptr<SavedMedicine> medicineFromMap(const QJsonObject &m)
{
    auto line = std::make_shared<SavedMedicine>();
    line->id = textOf(m, {"id"}).value_or(newUuid());
    line->type = textOr(m, {"type"});
    line->name = textOr(m, {"name", "medicine_name"});
    line->genericName = textOr(m, {"generic_name"});
    line->composition = textOr(m, {"composition"});
    line->dosage = textOr(m, {"dosage"});
    line->duration = textOr(m, {"duration"});
    line->advice = textOr(m, {"instructions", "advice"});
    line->route = textOr(m, {"route"});
    line->specialInstructions = textOr(m, {"special_instructions"});
    line->quantity = textOr(m, {"quantity"});
    line->frequency = textOr(m, {"frequency"});
    line->interval = textOr(m, {"interval"});
    line->tillNumber = textOr(m, {"till_number"});
    line->tillUnit = textOr(m, {"till_unit"});
    const QJsonValue schedules = m.value(QLatin1String("schedules"));
    line->schedulesJson = schedules.isArray() ? jsonTextOf(schedules) : QString();
    return line;
}

QList<std::shared_ptr<SavedMedicine>> extractMedicines(const std::optional<QJsonValue> &value)
{
    QList<std::shared_ptr<SavedMedicine>> out;
    if (!value || !value->isArray())
        return out;
    for (const QJsonValue &e : value->toArray())
        out.append(
            medicineFromMap(e.isObject() ? e.toObject() : QJsonObject{{QStringLiteral("name"), elementText(e)}}));
    return out;
}

// The texts of "advice_list" or a follow-up list, blank ones dropped; none when it is not a
// list or nothing is left.
std::optional<QStringList> nonBlankList(const std::optional<QJsonValue> &value)
{
    if (!value || !value->isArray())
        return std::nullopt;
    QStringList texts = trimmedTexts(value->toArray());
    return texts.isEmpty() ? std::nullopt : std::optional<QStringList>(std::move(texts));
}

bool isServerUuid(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[a-f0-9]{8}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{12}$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(text).hasMatch();
}

std::optional<QString> serverIdOf(const QJsonObject &server)
{
    for (const char *k : {"uuid", "id"})
        if (const auto t = textOf(server, {k}); t && isServerUuid(*t))
            return t;
    return std::nullopt;
}

std::shared_ptr<SavedMedicine> copyLine(const SavedMedicine &m)
{
    auto line = std::make_shared<SavedMedicine>();
    line->id = newUuid();
    line->type = m.type;
    line->name = m.name;
    line->genericName = m.genericName;
    line->composition = m.composition;
    line->dosage = m.dosage;
    line->duration = m.duration;
    line->advice = m.advice;
    line->route = m.route;
    line->specialInstructions = m.specialInstructions;
    line->quantity = m.quantity;
    line->frequency = m.frequency;
    line->interval = m.interval;
    line->tillNumber = m.tillNumber;
    line->tillUnit = m.tillUnit;
    line->schedulesJson = m.schedulesJson;
    // Copies: an edit of the follow-up must not reach the earlier prescription's lines.
    for (const auto &combined : m.combinedMedicines)
        if (combined)
            line->combinedMedicines.append(std::make_shared<SavedMedicine>(*combined));
    return line;
}

// --- identity ------------------------------------------------------------------------------

enum class Verdict {
    same,
    different,
    unknown
};

struct PatientIds
{
    QString display;
    QString internal;
    QString name;
};

PatientIds idsOf(const QJsonObject &normalized)
{
    return {textOr(normalized, {"patient_id", "display_id"}).trimmed(),
            textOr(normalized, {"internal_patient_id", "id"}).trimmed(), textOr(normalized, {"name"})};
}

Verdict internalVerdict(const SavedPrescription &rx, const PatientIds &p)
{
    const QString mine = rx.internalPatientId.value_or(QString()).trimmed();
    if (mine.isEmpty() || p.internal.isEmpty())
        return Verdict::unknown;
    if (mine == p.internal)
        return Verdict::same;
    // A patient map without an internal key is normalised to its display id: no evidence.
    return p.internal == p.display ? Verdict::unknown : Verdict::different;
}

Verdict displayVerdict(const SavedPrescription &rx, const PatientIds &p)
{
    const QString mine = rx.patientId.trimmed();
    if (mine.isEmpty() || p.display.isEmpty())
        return Verdict::unknown;
    if (mine == p.display || mine == p.internal || PatientId::same(mine, p.display))
        return Verdict::same;
    return Verdict::different;
}

bool sameDigitsSameName(const SavedPrescription &rx, const PatientIds &p)
{
    const QString digits = PatientId::canonical(rx.patientId);
    const QString name = rx.patientName.simplified().toCaseFolded();
    return !digits.isEmpty() && digits == PatientId::canonical(p.display) && !name.isEmpty()
        && name == p.name.simplified().toCaseFolded();
}

} // namespace

PatientFollowUpService::PatientFollowUpService(Deps deps) : _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.prescriptionsForPatient && _deps.normalizePatientMap && _deps.clock, "PatientFollowUpService",
               "a dependency is missing");
}

bool PatientFollowUpService::isSamePatient(const SavedPrescription &rx, const QJsonObject &normalizedPatient)
{
    const PatientIds p = idsOf(normalizedPatient);
    switch (internalVerdict(rx, p)) {
    case Verdict::same:
        return true;
    case Verdict::different:
        return false;
    case Verdict::unknown:
        break;
    }
    return displayVerdict(rx, p) == Verdict::same || sameDigitsSameName(rx, p);
}

bool PatientFollowUpService::isAnotherPatients(const SavedPrescription &rx, const QJsonObject &normalizedPatient)
{
    const PatientIds p = idsOf(normalizedPatient);
    switch (internalVerdict(rx, p)) {
    case Verdict::same:
        return false;
    case Verdict::different:
        return true;
    case Verdict::unknown:
        break;
    }
    return displayVerdict(rx, p) == Verdict::different && !sameDigitsSameName(rx, p);
}

// --- server maps ---------------------------------------------------------------------------

PatientFollowUpService::PrescriptionPtr PatientFollowUpService::fromApiMap(const QJsonObject &server,
                                                                           const QJsonObject &patientMap) const
{
    const QJsonObject patient = _deps.normalizePatientMap(patientMap);
    auto rx = std::make_shared<SavedPrescription>();
    rx->id = textOf(server, {"id", "prescription_uuid"}).value_or(newUuid());
    rx->serverId = serverIdOf(server);
    rx->prescriptionUuid = textOf(server, {"prescription_uuid", "display_id"});
    rx->createdAt = lenient::asDate(server.value(QLatin1String("created_at"))).value_or(_deps.clock());
    rx->followUpDate = lenient::asDate(firstPresent(server, {"follow_up_date", "followup"}).value_or(QJsonValue()));

    rx->patientName = textOr(patient, {"name"});
    rx->patientId = textOr(patient, {"patient_id", "display_id"});
    rx->age = textOr(patient, {"age"});
    rx->gender = textOr(patient, {"gender"});
    rx->phone = textOf(patient, {"phone"});
    rx->bloodGroup = textOf(patient, {"blood_group"});
    rx->address = textOf(patient, {"address"});

    rx->chiefComplaint
        = trimmedText(server, {"chief_complaint"}).value_or(joinedItems(server, {"chief_complaints", "cc"}));
    rx->diagnosis = joinedItems(server, {"diagnosis", "dx"});
    rx->examination = joinedItems(server, {"examination", "on_examination"});
    rx->investigation = joinedItems(server, {"investigation", "ix"});
    rx->history = joinedItems(server, {"history", "hx"});
    rx->advice = nonBlankList(firstPresent(server, {"advice_list"}))
                     .value_or(extractItems(firstPresent(server, {"advice", "advices"})));
    if (const auto items = firstPresent(server, {"follow_up_checklist", "follow_up_items"}); items && items->isArray())
        rx->followUpItems = trimmedTexts(items->toArray());
    rx->medicines = extractMedicines(firstPresent(server, {"medicines", "rx"}));

    const auto referral = textOf(server, {"referral_text"});
    rx->referralText = referral && !referral->isEmpty() ? referral : textOf(server, {"referral"});
    rx->doctorName = textOf(server, {"doctor_name"});
    rx->doctorRegistration = textOf(server, {"doctor_registration"});
    rx->doctorSpecialization = textOf(server, {"doctor_specialization"});
    rx->doctorQualification = textOf(server, {"doctor_qualification"});
    rx->chiefComplaintDataJson = jsonOfFirst(server, {"chief_complaint_data", "chief_complaints"});
    rx->investigationDataJson = jsonOfFirst(server, {"investigation_data", "investigation"});
    rx->examinationDataJson = jsonOfFirst(server, {"examination_data", "examination"});
    rx->historyDataJson = jsonOfFirst(server, {"history_data", "history"});
    rx->diagnosisDataJson = jsonOfFirst(server, {"diagnosis_data", "diagnosis"});
    rx->pastReportDataJson = jsonOfFirst(server, {"past_report_data"});
    rx->systemicEnquiry = textOf(server, {"systemic_enquiry"});
    rx->systemicEnquiryDataJson = jsonOfFirst(server, {"systemic_enquiry_data"});

    fillServerSections(*rx, server);
    return rx;
}

void PatientFollowUpService::fillServerSections(SavedPrescription &rx, const QJsonObject &s)
{
    const auto fillText = [&s](QString &field, const char *key) {
        if (field.trimmed().isEmpty())
            if (const auto t = trimmedText(s, {key}))
                field = *t;
    };
    const auto fillOptional = [](std::optional<QString> &field, std::optional<QString> value) {
        if (!field)
            field = std::move(value);
    };
    fillText(rx.chiefComplaint, "chief_complaint");
    fillOptional(rx.chiefComplaintDataJson, jsonOfFilled(s, "chief_complaint_data"));
    fillText(rx.history, "history");
    fillOptional(rx.historyDataJson, jsonOfFilled(s, "history_data"));
    fillText(rx.examination, "examination");
    fillOptional(rx.examinationDataJson, jsonOfFilled(s, "examination_data"));
    fillText(rx.diagnosis, "diagnosis");
    fillOptional(rx.diagnosisDataJson, jsonOfFilled(s, "diagnosis_data"));
    fillText(rx.investigation, "investigation");
    fillOptional(rx.investigationDataJson, jsonOfFilled(s, "investigation_data"));
    fillOptional(rx.pastReportDataJson, jsonOfFilled(s, "past_report_data"));

    if (rx.advice.isEmpty())
        if (const auto advice = nonBlankList(firstPresent(s, {"advice_list"})))
            rx.advice = *advice;
    if (!rx.followUpItems || rx.followUpItems->isEmpty())
        if (const auto items = nonBlankList(firstPresent(s, {"follow_up_checklist", "follow_up_items"})))
            rx.followUpItems = items;
    if (!rx.followUpDate)
        rx.followUpDate = lenient::asDate(firstPresent(s, {"follow_up_date", "followup"}).value_or(QJsonValue()));
    if (!rx.referralText) {
        rx.referralText = trimmedText(s, {"referral_text"});
        if (!rx.referralText)
            rx.referralText = trimmedText(s, {"referral"});
    }
    fillOptional(rx.comorbidities, trimmedText(s, {"comorbidities"}));
    fillOptional(rx.comorbiditiesDataJson, jsonOfFilled(s, "comorbidities_data"));
    fillOptional(rx.otNotes, trimmedText(s, {"ot_notes"}));
    fillOptional(rx.otNotesDataJson, jsonOfFilled(s, "ot_notes_data"));
    fillOptional(rx.riskFactor, trimmedText(s, {"risk_factor"}));
    fillOptional(rx.riskFactorDataJson, jsonOfFilled(s, "risk_factor_data"));
    fillOptional(rx.treatmentPlan, trimmedText(s, {"treatment_plan"}));
    fillOptional(rx.plan, trimmedText(s, {"plan"}));
    fillOptional(rx.notes, trimmedText(s, {"notes"}));
}

// --- follow-ups ----------------------------------------------------------------------------

PatientFollowUpService::PrescriptionPtr PatientFollowUpService::latestPrescriptionForPatient(
    const QJsonObject &patientMap) const
{
    const QJsonObject patient = _deps.normalizePatientMap(patientMap);
    const QString displayId = textOr(patient, {"patient_id", "display_id"});
    const QString internalId = textOr(patient, {"internal_patient_id", "id"});

    QList<PrescriptionPtr> found;
    for (const auto &rx : _deps.prescriptionsForPatient(displayId, internalId))
        if (rx && !isAnotherPatients(*rx, patient))
            found.append(rx);
    if (found.isEmpty() && displayId.startsWith(QLatin1Char('P'))) {
        // Stored under the id without its "P": only when the record is this patient's.
        for (const auto &rx : _deps.prescriptionsForPatient(displayId.mid(1), internalId))
            if (rx && isSamePatient(*rx, patient))
                found.append(rx);
    }
    if (found.isEmpty())
        return nullptr;
    return *std::max_element(found.cbegin(), found.cend(), [](const PrescriptionPtr &a, const PrescriptionPtr &b) {
        return a->createdAt < b->createdAt;
    });
}

PatientFollowUpService::PrescriptionPtr PatientFollowUpService::buildFollowUpPrescription(
    const QJsonObject &patientMap, const SavedPrescription &source) const
{
    const QJsonObject patient = _deps.normalizePatientMap(patientMap);
    if (isAnotherPatients(source, patient))
        throw std::invalid_argument("The earlier prescription belongs to another patient");

    auto rx = std::make_shared<SavedPrescription>();
    rx->id = newUuid();
    rx->createdAt = _deps.clock();
    rx->patientName = textOf(patient, {"name"}).value_or(source.patientName);
    rx->age = textOf(patient, {"age"}).value_or(source.age);
    rx->gender = textOf(patient, {"gender"}).value_or(source.gender);
    rx->phone = firstPresent(patient, {"phone"}) ? textOf(patient, {"phone"}) : source.phone;
    rx->bloodGroup = firstPresent(patient, {"blood_group"}) ? textOf(patient, {"blood_group"}) : source.bloodGroup;
    rx->address = firstPresent(patient, {"address"}) ? textOf(patient, {"address"}) : source.address;
    rx->patientId = textOf(patient, {"patient_id", "display_id"}).value_or(source.patientId);
    rx->internalPatientId = firstPresent(patient, {"internal_patient_id"}) ? textOf(patient, {"internal_patient_id"})
                                                                           : source.internalPatientId;

    rx->chiefComplaint = source.chiefComplaint;
    rx->examination = source.examination;
    rx->history = source.history;
    rx->diagnosis = source.diagnosis;
    rx->investigation = source.investigation;
    rx->systemicEnquiry = source.systemicEnquiry;
    rx->plan = source.plan;
    rx->treatmentPlan = source.treatmentPlan;
    rx->comorbidities = source.comorbidities;
    rx->otNotes = source.otNotes;
    rx->riskFactor = source.riskFactor;
    rx->notes = source.notes;
    rx->referralText = source.referralText;
    rx->chiefComplaintDataJson = source.chiefComplaintDataJson;
    rx->investigationDataJson = source.investigationDataJson;
    rx->examinationDataJson = source.examinationDataJson;
    rx->historyDataJson = source.historyDataJson;
    rx->diagnosisDataJson = source.diagnosisDataJson;
    rx->pastReportDataJson = source.pastReportDataJson;
    rx->systemicEnquiryDataJson = source.systemicEnquiryDataJson;
    rx->comorbiditiesDataJson = source.comorbiditiesDataJson;
    rx->otNotesDataJson = source.otNotesDataJson;
    rx->riskFactorDataJson = source.riskFactorDataJson;
    rx->referralSelectionsJson = source.referralSelectionsJson;
    rx->doctorName = source.doctorName;
    rx->doctorRegistration = source.doctorRegistration;
    rx->doctorSpecialization = source.doctorSpecialization;
    rx->doctorQualification = source.doctorQualification;
    rx->advice = source.advice;
    rx->followUpItems = source.followUpItems;
    for (const auto &line : source.medicines)
        if (line)
            rx->medicines.append(copyLine(*line));
    return rx;
}

} // namespace orvanta
