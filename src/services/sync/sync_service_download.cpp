// The prescription channel, download half: prescriptions changed on the backend since the
// last download come down page by page with their patients and deletions, and are stored in
// the signed-in doctor's box.
//
// A server copy never overwrites a record holding local changes the backend has not seen:
// the record is left for the next upload, the clash is counted as a conflict, and the last
// download time stays where it was so that the server copy comes again once the upload has
// settled which edit is newer. A newer server copy of a settled record is merged into it:
// what the server does not carry (QR text, referral selections, full medicine texts cut by
// its 20-character columns) stays as it was.
#include "services/sync/sync_service.h"

#include "models/json_error.h"
#include "services/database/box_catalogue.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"
#include "services/sync/prescription_sync_state.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orvanta {

namespace {

using namespace prescription_sync;
using PrescriptionPtr = std::shared_ptr<SavedPrescription>;

constexpr int kPerPage = 100;
// A backend that keeps answering more pages is not followed for ever.
constexpr int kMaxPages = 200;
const QString kPrescriptionsKind = QStringLiteral("prescriptions");

bool absent(const QJsonValue &v)
{
    return v.isNull() || v.isUndefined();
}

// A present value's text form: texts as they are, numbers without a needless fraction,
// booleans as "true"/"false", lists and objects as compact JSON.
QString textOf(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double: {
        const double d = v.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d, 'g', 17);
    }
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    default:
        return {};
    }
}

std::optional<QString> optText(const QJsonValue &v)
{
    if (absent(v))
        return std::nullopt;
    return textOf(v);
}

QString textOr(const QJsonValue &v, const QString &fallback)
{
    return absent(v) ? fallback : textOf(v);
}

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
        return textOf(v);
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
    const QString text = textOf(v).trimmed();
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

QList<QJsonValue> listOf(const QJsonValue &v, const char *key)
{
    if (absent(v))
        return {};
    if (!v.isArray())
        throw FormatError(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
    const QJsonArray a = v.toArray();
    return QList<QJsonValue>(a.begin(), a.end());
}

QStringList textsOf(const QList<QJsonValue> &values)
{
    QStringList out;
    for (const auto &v : values)
        out.append(textOf(v));
    return out;
}

std::optional<qint64> optInteger(const QJsonValue &v)
{
    if (absent(v))
        return std::nullopt;
    if (v.isDouble() && v.toDouble() == double(qint64(v.toDouble())))
        return qint64(v.toDouble());
    bool ok = false;
    const qint64 n = textOf(v).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QString nowMillisText()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

std::shared_ptr<SavedMedicine> medicineFromJson(const QJsonObject &m)
{
    auto out = std::make_shared<SavedMedicine>();
    out->id = textOr(m.value(QStringLiteral("id")), nowMillisText());
    out->type = textOr(m.value(QStringLiteral("type")), QStringLiteral("Tab."));
    out->name = textOr(m.value(QStringLiteral("name")), QString());
    out->genericName = textOr(m.value(QStringLiteral("generic_name")), QString());
    out->composition = textOr(m.value(QStringLiteral("composition")), QString());
    out->dosage = textOr(m.value(QStringLiteral("dosage")), QString());
    out->duration = textOr(m.value(QStringLiteral("duration")), QString());
    out->advice = textOr(m.value(QStringLiteral("advice")), QString());
    out->quantity = textOr(m.value(QStringLiteral("quantity")), QStringLiteral("টি"));
    out->frequency = textOr(m.value(QStringLiteral("frequency")), QString());
    out->route = textOr(m.value(QStringLiteral("route")), QString());
    out->specialInstructions = textOr(m.value(QStringLiteral("special_instructions")), QString());
    out->interval = textOr(m.value(QStringLiteral("interval")), QString());
    out->tillNumber = textOr(m.value(QStringLiteral("till_number")), QString());
    out->tillUnit = textOr(m.value(QStringLiteral("till_unit")), QString());
    const QJsonValue schedules = m.value(QStringLiteral("schedules"));
    out->schedulesJson = schedules.isArray() ? textOf(schedules) : QString();
    out->premedForId = optText(m.value(QStringLiteral("premed_for_id")));
    out->premedOffsetMinutes = optInteger(m.value(QStringLiteral("premed_offset_minutes")));
    const QString relation = textOr(m.value(QStringLiteral("premed_relation")), QString());
    out->premedRelation = relation.isEmpty() ? QStringLiteral("before") : relation;
    out->premedCustomText = optText(m.value(QStringLiteral("premed_custom_text")));
    out->entryKind = optText(m.value(QStringLiteral("entry_kind")));
    out->noteStyle = optText(m.value(QStringLiteral("note_style")));
    out->repeatCycleCount = optInteger(m.value(QStringLiteral("repeat_cycle_count")));
    out->repeatCycleUntilValue = optText(m.value(QStringLiteral("repeat_cycle_until_value")));
    out->repeatCycleUntilUnit = optText(m.value(QStringLiteral("repeat_cycle_until_unit")));
    return out;
}

// The local line a downloaded line stands for: same id, else same place and name.
std::shared_ptr<SavedMedicine> localLineFor(const SavedPrescription &local, const SavedMedicine &server, qsizetype index)
{
    for (const auto &m : local.medicines)
        if (m && !m->id.isEmpty() && m->id == server.id)
            return m;
    if (index < local.medicines.size() && local.medicines.at(index) && local.medicines.at(index)->name == server.name)
        return local.medicines.at(index);
    return nullptr;
}

// The server copy with what the server does not carry taken from the local record.
void mergeServerCopy(SavedPrescription &local, const SavedPrescription &server)
{
    SavedPrescription merged = server;
    merged.id = local.id;
    merged.qrString = local.qrString;
    merged.referralSelectionsJson = local.referralSelectionsJson;
    merged.schemaVersion = local.schemaVersion;
    merged.lastSyncedAt = QDateTime::currentDateTime();
    if (!merged.prescriptionUuid || merged.prescriptionUuid->trimmed().isEmpty())
        merged.prescriptionUuid = local.prescriptionUuid;
    if (!merged.serverId)
        merged.serverId = local.serverId;
    for (qsizetype i = 0; i < merged.medicines.size(); ++i) {
        const auto &m = merged.medicines.at(i);
        const auto l = m ? localLineFor(local, *m, i) : nullptr;
        if (!l)
            continue;
        m->type = SyncService::_keepFullMedicineText(l->type, m->type);
        m->quantity = SyncService::_keepFullMedicineText(l->quantity, m->quantity);
        m->frequency = SyncService::_keepFullMedicineText(l->frequency, m->frequency);
        m->route = SyncService::_keepFullMedicineText(l->route, m->route);
        m->specialInstructions = SyncService::_keepFullMedicineText(l->specialInstructions, m->specialInstructions);
        m->interval = SyncService::_keepFullMedicineText(l->interval, m->interval);
        m->tillNumber = SyncService::_keepFullMedicineText(l->tillNumber, m->tillNumber);
        m->tillUnit = SyncService::_keepFullMedicineText(l->tillUnit, m->tillUnit);
        m->combinedMedicines = l->combinedMedicines;
    }
    local = merged;  // assignment keeps the record where it is stored
}

struct DownloadPage
{
    QList<QJsonObject> prescriptions;
    QList<QJsonObject> patients;
    QStringList deletedIds;
    QJsonValue serverTime;
    int lastPage = 1;
};

QList<QJsonObject> objectsOf(const QJsonValue &v, const char *what)
{
    QList<QJsonObject> out;
    for (const QJsonValue &e : listOf(v, what)) {
        if (!e.isObject())
            throw FormatError(QStringLiteral("an element of \"%1\" is not an object").arg(QLatin1String(what)));
        out.append(e.toObject());
    }
    return out;
}

DownloadPage readPage(const ApiResponse &r)
{
    if (!r.data || !r.data->isObject())
        throw FormatError(QStringLiteral("download answer is not a JSON object"));
    const QJsonObject body = r.data->toObject();
    const QJsonValue d = body.contains(QStringLiteral("data")) ? body.value(QStringLiteral("data")) : QJsonValue(body);
    DownloadPage page;
    if (d.isArray()) {
        page.prescriptions = objectsOf(d, "data");
    } else if (d.isObject()) {
        const QJsonObject o = d.toObject();
        page.prescriptions = objectsOf(o.value(QStringLiteral("prescriptions")), "prescriptions");
        page.patients = objectsOf(o.value(QStringLiteral("patients")), "patients");
        for (const QJsonValue &id : listOf(o.value(QStringLiteral("deleted_ids")), "deleted_ids")) {
            if (!id.isString())
                throw FormatError(QStringLiteral("a deleted id is not a text"));
            page.deletedIds.append(id.toString());
        }
        page.serverTime = o.value(QStringLiteral("server_time"));
    } else {
        throw FormatError(QStringLiteral("download data is neither a list nor an object"));
    }
    QJsonObject meta = body.value(QStringLiteral("meta")).toObject();
    if (meta.isEmpty() && d.isObject())
        meta = d.toObject();
    page.lastPage = std::max(1, meta.value(QStringLiteral("last_page")).toInt(1));
    return page;
}

std::shared_ptr<hoardex::Box<SyncMetadata>> metadataBox()
{
    return SafeHoardex::engine().box<SyncMetadata>(QString::fromLatin1(box_names::kSyncMetadata));
}

} // namespace

// --- server record mapping -------------------------------------------------------------------

bool SyncService::_discountEnabledFromSync(const QJsonValue &value)
{
    return !absent(value) && !textOf(value).trimmed().isEmpty();
}

std::optional<QString> SyncService::_discountAmountFromSync(const QJsonValue &value)
{
    if (absent(value))
        return std::nullopt;
    const QString t = textOf(value).trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

std::optional<QString> SyncService::_otNotesTextFromHistory(const QJsonValue &decodedHistory)
{
    QStringList out;
    for (const QJsonObject &e : _otNotesFromHistory(decodedHistory)) {
        const QJsonValue details = e.value(QStringLiteral("details"));
        const QJsonValue v = details.isObject() ? details.toObject().value(QStringLiteral("ot_procedure"))
                                                : e.value(QStringLiteral("name"));
        const QString t = absent(v) ? QString() : textOf(v).trimmed();
        if (!t.isEmpty())
            out.append(t);
    }
    if (out.isEmpty())
        return std::nullopt;
    return out.join(QLatin1Char('\n'));
}

std::optional<QString> SyncService::_encodeIfNonEmpty(const QList<QJsonObject> &list)
{
    if (list.isEmpty())
        return std::nullopt;
    QJsonArray a;
    for (const auto &o : list)
        a.append(o);
    return textOf(a);
}

std::shared_ptr<SavedPrescription> SyncService::jsonToPrescription(const QJsonObject &json)
{
    const QJsonValue patientValue = json.value(QStringLiteral("patient"));
    if (!absent(patientValue) && !patientValue.isObject())
        throw FormatError(QStringLiteral("\"patient\" is not an object"));
    const QJsonObject patient = patientValue.toObject();

    auto p = std::make_shared<SavedPrescription>();
    p->id = textOr(json.value(QStringLiteral("id")), nowMillisText());
    p->serverId = optText(firstOf(json, {"uuid", "server_id", "id"}));
    p->prescriptionUuid = optText(json.value(QStringLiteral("prescription_uuid")));
    QJsonValue internal = patient.value(QStringLiteral("id"));
    if (absent(internal))
        internal = json.value(QStringLiteral("patient_id"));
    p->internalPatientId = optText(internal);
    QJsonValue display = firstOf(patient, {"display_id", "patient_id"});
    if (absent(display))
        display = json.value(QStringLiteral("patient_id"));
    const QString displayText = absent(display) ? QString() : textOf(display);
    p->patientId = displayText.isEmpty() ? p->internalPatientId.value_or(QString()) : displayText;
    auto patientField = [&](const char *key, const char *flat) {
        const QJsonValue v = patient.value(QLatin1String(key));
        return absent(v) ? json.value(QLatin1String(flat)) : v;
    };
    p->patientName = textOr(patientField("name", "patient_name"), QString());
    p->age = textOr(patientField("age", "patient_age"), QString());
    p->gender = textOr(patientField("gender", "patient_gender"), QString());
    p->phone = optText(patientField("phone", "patient_phone"));
    p->bloodGroup = optText(patientField("blood_group", "patient_blood_group"));
    p->address = optText(patientField("address", "patient_address"));

    const QJsonValue created = json.value(QStringLiteral("created_at"));
    p->createdAt = absent(created) ? QDateTime::currentDateTime() : parseTime(created, "created_at");
    const QJsonValue updated = json.value(QStringLiteral("updated_at"));
    if (!absent(updated))
        p->updatedAt = parseTime(updated, "updated_at");

    p->chiefComplaint = textOr(json.value(QStringLiteral("chief_complaint")), QString());
    p->examination = textOr(json.value(QStringLiteral("examination")), QString());
    p->history = textOr(json.value(QStringLiteral("history")), QString());
    p->diagnosis = textOr(json.value(QStringLiteral("diagnosis")), QString());
    p->investigation = textOr(json.value(QStringLiteral("investigation")), QString());
    p->plan = optText(json.value(QStringLiteral("plan")));
    p->treatmentPlan = optText(json.value(QStringLiteral("treatment_plan")));
    p->systemicEnquiry = optText(json.value(QStringLiteral("systemic_enquiry")));
    p->riskFactor = optText(json.value(QStringLiteral("risk_factor")));
    p->referralText = optText(json.value(QStringLiteral("referral_text")));
    p->notes = optText(json.value(QStringLiteral("notes")));

    const QJsonValue history = json.value(QStringLiteral("history_data"));
    const QString comorbidities = textOr(json.value(QStringLiteral("comorbidities")), QString());
    p->comorbidities = comorbidities.isEmpty() ? _comorbiditiesTextFromHistory(history) : std::optional<QString>(comorbidities);
    const QString otNotes = textOr(json.value(QStringLiteral("ot_notes")), QString());
    p->otNotes = otNotes.isEmpty() ? _otNotesTextFromHistory(history) : std::optional<QString>(otNotes);

    p->chiefComplaintDataJson = encodedSection(json.value(QStringLiteral("chief_complaint_data")));
    p->examinationDataJson = encodedSection(json.value(QStringLiteral("examination_data")));
    p->historyDataJson = encodedSection(history);
    p->diagnosisDataJson = encodedSection(json.value(QStringLiteral("diagnosis_data")));
    p->investigationDataJson = encodedSection(json.value(QStringLiteral("investigation_data")));
    p->pastReportDataJson = encodedSection(json.value(QStringLiteral("past_report_data")));
    p->systemicEnquiryDataJson = encodedSection(json.value(QStringLiteral("systemic_enquiry_data")));
    p->riskFactorDataJson = encodedSection(json.value(QStringLiteral("risk_factor_data")));
    const QJsonValue comorbiditiesData = json.value(QStringLiteral("comorbidities_data"));
    p->comorbiditiesDataJson = absent(comorbiditiesData) ? _encodeIfNonEmpty(_comorbiditiesFromHistory(history))
                                                         : encodedSection(comorbiditiesData);
    const QJsonValue otNotesData = json.value(QStringLiteral("ot_notes_data"));
    p->otNotesDataJson = absent(otNotesData) ? _encodeIfNonEmpty(_otNotesFromHistory(history)) : encodedSection(otNotesData);

    for (const QJsonObject &m : objectsOf(json.value(QStringLiteral("medicines")), "medicines"))
        p->medicines.append(medicineFromJson(m));
    p->advice = textsOf(listOf(json.value(QStringLiteral("advice_list")), "advice_list"));
    p->followUpDate = parseFollowUp(json.value(QStringLiteral("follow_up_date")));
    const QJsonValue checklist = json.value(QStringLiteral("follow_up_checklist"));
    const QJsonValue items = absent(checklist) ? json.value(QStringLiteral("follow_up_items")) : checklist;
    if (!absent(items))
        p->followUpItems = textsOf(listOf(items, absent(checklist) ? "follow_up_items" : "follow_up_checklist"));

    const QJsonValue discount = json.value(QStringLiteral("discount"));
    p->discountEnabled = _discountEnabledFromSync(discount);
    p->discountAmount = _discountAmountFromSync(discount);
    p->doctorName = optText(json.value(QStringLiteral("doctor_name")));
    p->doctorRegistration = optText(json.value(QStringLiteral("doctor_registration")));
    p->doctorSpecialization = optText(json.value(QStringLiteral("doctor_specialization")));
    p->doctorQualification = optText(json.value(QStringLiteral("doctor_qualification")));
    p->syncStatus = true;
    return p;
}

QString SyncService::_prescriptionsUrl()
{
    return _rxBaseUrl() + QStringLiteral("/prescriptions");
}

QString SyncService::_syncDownloadUrl()
{
    return _rxBaseUrl() + QStringLiteral("/sync/download");
}

// --- the download ----------------------------------------------------------------------------

QCoro::Task<int> SyncService::_downloadPrescriptions()
{
    _prescriptionDownloadErrors.clear();
    _prescriptionDownloadConflicts = 0;
    int stored = 0;
    try {
        auto tokenCall = _api.getToken();
        const std::optional<QString> token = co_await tokenCall;
        if (!token || token->isEmpty()) {
            qDebug().noquote() << "📥 Prescription download skipped: no bearer token";
            _prescriptionDownloadErrors.append(QStringLiteral("Prescription download skipped: not signed in"));
            co_return 0;
        }
        const std::optional<QDateTime> last = _getLastSyncTime(kPrescriptionsKind);
        const QString lastText = last ? last->toString(Qt::ISODateWithMs) : QString();

        QMap<QString, QString> query{{QStringLiteral("per_page"), QString::number(kPerPage)},
                                     {QStringLiteral("order_by"), QStringLiteral("updated_at")},
                                     {QStringLiteral("order"), QStringLiteral("desc")}};
        if (last)
            query.insert(QStringLiteral("updated_after"), lastText);
        QString url = _prescriptionsUrl();
        qDebug().noquote() << "📥 Downloading prescriptions from" << url;
        auto first = _api.get(url, query);
        ApiResponse r = co_await first;
        qDebug().noquote() << "  📡 Prescription download answered" << r.statusCode;
        if (r.statusCode == 401) {
            url = _syncDownloadUrl();
            query.clear();
            if (last)
                query.insert(QStringLiteral("last_sync"), lastText);
            qDebug().noquote() << "  ↪ 401 — trying" << url;
            auto fallback = _api.get(url, query);
            r = co_await fallback;
            if (r.statusCode == 401) {
                _prescriptionDownloadErrors.append(QStringLiteral("Prescription download refused (401): sign in again"));
                co_return 0;
            }
        }
        if (r.statusCode != 200) {
            qWarning().noquote() << "❌ Prescription download failed:" << r.statusCode << r.error.value_or(QString()) << r.message().left(200);
            _prescriptionDownloadErrors.append(QStringLiteral("Prescription download failed: %1")
                                                   .arg(r.statusCode == 0 ? r.error.value_or(QStringLiteral("no answer"))
                                                                          : QStringLiteral("status %1").arg(r.statusCode)));
            co_return 0;
        }

        DownloadPage all = readPage(r);
        bool complete = all.lastPage <= kMaxPages;
        // The server time of the first page bounds the run: what changes while the later
        // pages come is fetched again next time.
        for (int page = 2; page <= std::min(all.lastPage, kMaxPages); ++page) {
            query.insert(QStringLiteral("page"), QString::number(page));
            auto next = _api.get(url, query);
            const ApiResponse more = co_await next;
            if (more.statusCode != 200) {
                complete = false;
                _prescriptionDownloadErrors.append(
                    QStringLiteral("Prescription download stopped at page %1: status %2").arg(page).arg(more.statusCode));
                break;
            }
            const DownloadPage p = readPage(more);
            all.prescriptions += p.prescriptions;
            all.patients += p.patients;
            all.deletedIds += p.deletedIds;
        }
        qDebug().noquote() << QStringLiteral("📥 %1 prescriptions, %2 patients, %3 deletions")
                                  .arg(all.prescriptions.size())
                                  .arg(all.patients.size())
                                  .arg(all.deletedIds.size());

        for (const QJsonObject &patient : all.patients) {
            try {
                auto merge = _processDownloadedPatient(patient);
                co_await merge;
            } catch (const std::exception &e) {
                qWarning().noquote() << "⚠️ Downloaded patient not merged:" << e.what();
            }
        }

        auto box = PrescriptionDatabaseService::_boxOrNull();
        if (!box) {
            qDebug().noquote() << "📥 Prescriptions box not open — downloaded prescriptions not stored";
            _prescriptionDownloadErrors.append(QStringLiteral("Prescription download not stored: the prescriptions box is not open"));
            co_return 0;
        }
        auto metadata = metadataBox();

        for (const QString &deletedId : all.deletedIds) {
            PrescriptionPtr victim;
            std::shared_ptr<SyncMetadata> victimMeta;
            for (const auto &p : box->values()) {
                if (!p)
                    continue;
                const auto meta = metadata->get(hoardex::HoardexKey(p->id));
                if ((meta && meta->serverId && *meta->serverId == deletedId) || p->id == deletedId) {
                    victim = p;
                    victimMeta = meta;
                    break;
                }
            }
            if (!victim)
                continue;
            // Edited here since the backend last saw it: the doctor's edit is kept and goes up.
            if (hasUnsyncedChanges(*victim, victimMeta.get())) {
                qDebug().noquote() << "⚠️ Prescription" << victim->id << "deleted on the server but changed here — kept";
                ++_prescriptionDownloadConflicts;
                continue;
            }
            const QString id = victim->id;
            auto removeRecord = box->remove(hoardex::HoardexKey(id));
            co_await removeRecord;
            auto removeMeta = metadata->remove(hoardex::HoardexKey(id));
            co_await removeMeta;
            qDebug().noquote() << "🗑️ Prescription deleted on the server removed here:" << id;
        }

        for (const QJsonObject &entry : all.prescriptions) {
            std::optional<QString> failure;
            try {
                auto store = _storeDownloadedPrescription(entry);
                const int outcome = co_await store;
                if (outcome > 0)
                    ++stored;
                else if (outcome < 0)
                    ++_prescriptionDownloadConflicts;
            } catch (const std::exception &e) {
                failure = QString::fromUtf8(e.what());
            }
            if (failure) {
                qWarning().noquote() << "⚠️ Downloaded prescription skipped:" << *failure;
                _prescriptionDownloadErrors.append(QStringLiteral("Downloaded prescription skipped: %1").arg(*failure));
            }
        }

        // The last download time moves only when every server copy found its place: one held
        // back by local changes must come again after the next upload.
        if (_prescriptionDownloadConflicts > 0) {
            qDebug().noquote() << "📥" << _prescriptionDownloadConflicts
                               << "prescription(s) changed on both sides — last download time kept";
        } else if (complete && all.serverTime.isString() && !all.serverTime.toString().isEmpty()) {
            auto settings = _settingsBox();
            auto put = settings->put(hoardex::HoardexKey(QStringLiteral("last_sync_prescriptions")), all.serverTime.toString());
            co_await put;
            qDebug().noquote() << "📥 Last prescription download time:" << all.serverTime.toString();
        }
        qDebug().noquote() << "📥 Prescription download stored" << stored;
        co_return stored;
    } catch (const std::exception &e) {
        qWarning().noquote() << "❌ Prescription download failed:" << e.what();
        _prescriptionDownloadErrors.append(QStringLiteral("Prescription download failed: %1").arg(QString::fromUtf8(e.what())));
    }
    co_return stored;
}

// 1 when stored (new or newer), 0 when the local copy stays, -1 when the server copy is newer
// but the local record holds changes not yet uploaded.
QCoro::Task<int> SyncService::_storeDownloadedPrescription(QJsonObject entry)
{
    auto box = PrescriptionDatabaseService::_boxOrNull();
    auto metadata = metadataBox();
    const QString serverKey = textOf(firstOf(entry, {"uuid", "server_id", "id"}));
    if (serverKey.isEmpty())
        co_return 0;
    const QString serverIdField = textOf(entry.value(QStringLiteral("id")));
    const QString localId = textOf(entry.value(QStringLiteral("local_id")));
    const QString number = textOf(entry.value(QStringLiteral("prescription_uuid"))).trimmed();

    PrescriptionPtr match;
    std::shared_ptr<SyncMetadata> matchMeta;
    for (const auto &p : box->values()) {
        if (!p)
            continue;
        const auto meta = metadata->get(hoardex::HoardexKey(p->id));
        const bool byMeta = meta && meta->serverId && *meta->serverId == serverKey;
        const bool byId = p->id == serverKey || (!localId.isEmpty() && p->id == localId)
                          || (!serverIdField.isEmpty() && p->id == serverIdField);
        const bool byServerId = p->serverId && *p->serverId == serverKey;
        const bool byNumber = !number.isEmpty() && p->prescriptionUuid && p->prescriptionUuid->trimmed() == number;
        if (byMeta || byId || byServerId || byNumber) {
            match = p;
            matchMeta = meta;
            break;
        }
    }

    const QJsonValue timeValue = firstOf(entry, {"updated_at", "created_at"});
    const QDateTime serverTime = absent(timeValue) ? QDateTime::currentDateTime()
                                                   : parseTime(timeValue, entry.contains(QStringLiteral("updated_at")) ? "updated_at" : "created_at");
    const PrescriptionPtr fresh = jsonToPrescription(entry);

    if (!match) {
        auto put = box->put(hoardex::HoardexKey(fresh->id), fresh);
        co_await put;
        auto meta = std::make_shared<SyncMetadata>(fresh->id, serverTime, kEntityType);
        meta->serverId = serverKey;
        meta->isSynced = true;
        meta->isDeleted = false;
        meta->syncRetryCount = 0;
        auto putMeta = metadata->put(hoardex::HoardexKey(fresh->id), meta);
        co_await putMeta;
        qDebug().noquote() << "📥 New prescription from the server for" << fresh->patientName;
        co_return 1;
    }

    const QDateTime localTime = editTime(*match);
    if (serverTime <= localTime)
        co_return 0;
    if (hasUnsyncedChanges(*match, matchMeta.get())) {
        qDebug().noquote() << "⚠️ Prescription" << match->id << "changed here and on the server — local edit goes up first";
        co_return -1;
    }

    mergeServerCopy(*match, *fresh);
    auto put = box->put(hoardex::HoardexKey(match->id), match);
    co_await put;
    // A record that had no entry gets one: without it the upload would send the server's own
    // copy back as new.
    auto meta = matchMeta ? matchMeta : std::make_shared<SyncMetadata>(match->id, serverTime, kEntityType);
    if (!matchMeta)
        meta->serverId = serverKey;
    meta->lastModified = serverTime;
    meta->isSynced = true;
    auto putMeta = metadata->put(hoardex::HoardexKey(match->id), meta);
    co_await putMeta;
    qDebug().noquote() << "📥 Prescription" << match->id << "updated from the server";
    co_return 1;
}

} // namespace orvanta
