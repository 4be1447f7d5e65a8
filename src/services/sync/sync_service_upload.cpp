// One prescription's upload: find the patient's server identity, send the prescription in
// the upload body, and store the server id, UUID and QR text the backend answers.
#include "services/sync/sync_service.h"

#include "services/database/prescription_database_service.h"
#include "services/sync/sync_patient_resolver.h"
#include "utils/patient_id.h"

#include <QHostInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSysInfo>

namespace orvanta {

namespace {

QString textOf(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d, 'g', 17);
    }
    return {};
}

std::optional<QString> optTextOf(const QJsonValue &v)
{
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    return textOf(v);
}

// A stored JSON text, decoded; null when absent or empty. Invalid JSON fails the upload:
// sending it as null would erase the section on the server.
QJsonValue decoded(const std::optional<QString> &text, const char *field)
{
    if (!text || text->trimmed().isEmpty())
        return QJsonValue::Null;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(QStringLiteral("%1 is not valid JSON: %2")
                                     .arg(QLatin1String(field), error.errorString())
                                     .toStdString());
    if (doc.isArray())
        return doc.array();
    if (doc.isObject())
        return doc.object();
    return QJsonValue::Null;
}

QJsonValue textOrNull(const std::optional<QString> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

QJsonValue listOrNull(const QList<QJsonObject> &list)
{
    if (list.isEmpty())
        return QJsonValue::Null;
    QJsonArray a;
    for (const auto &o : list)
        a.append(o);
    return a;
}

QString isoOf(const QDateTime &t)
{
    return t.toString(Qt::ISODateWithMs);
}

bool isComorbidity(const QJsonObject &e)
{
    return textOf(e.value(QStringLiteral("forField"))) == QLatin1String("general");
}

bool isOtNote(const QJsonObject &e)
{
    const QJsonValue d = e.value(QStringLiteral("details"));
    return d.isObject() && d.toObject().contains(QStringLiteral("ot_procedure")) &&
           !d.toObject().value(QStringLiteral("ot_procedure")).isNull();
}

std::optional<QString> joinedTexts(const QList<QJsonObject> &entries, bool otNotes)
{
    QStringList out;
    for (const auto &e : entries) {
        QString t;
        const QJsonValue d = e.value(QStringLiteral("details"));
        if (otNotes && d.isObject())
            t = textOf(d.toObject().value(QStringLiteral("ot_procedure"))).trimmed();
        else if (e.contains(QStringLiteral("name")) && !e.value(QStringLiteral("name")).isNull())
            t = textOf(e.value(QStringLiteral("name"))).trimmed();
        else
            t = textOf(e.value(QStringLiteral("text"))).trimmed();
        if (!t.isEmpty())
            out.append(t);
    }
    if (out.isEmpty())
        return std::nullopt;
    return out.join(QLatin1Char('\n'));
}

QString quoted(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

// --- history extraction ----------------------------------------------------------------

QList<QJsonObject> SyncService::_historyListFromJson(const QJsonValue &v)
{
    QList<QJsonObject> out;
    if (!v.isArray())
        return out;
    for (const QJsonValue &e : v.toArray())
        if (e.isObject())
            out.append(e.toObject());
    return out;
}

QList<QJsonObject> SyncService::_comorbiditiesFromHistory(const QJsonValue &decodedHistory)
{
    QList<QJsonObject> out;
    for (const auto &e : _historyListFromJson(decodedHistory))
        if (isComorbidity(e))
            out.append(e);
    return out;
}

QList<QJsonObject> SyncService::_otNotesFromHistory(const QJsonValue &decodedHistory)
{
    QList<QJsonObject> out;
    for (const auto &e : _historyListFromJson(decodedHistory))
        if (isOtNote(e))
            out.append(e);
    return out;
}

std::optional<QString> SyncService::_comorbiditiesTextFromHistory(const QJsonValue &decodedHistory)
{
    return joinedTexts(_comorbiditiesFromHistory(decodedHistory), false);
}

QJsonObject SyncService::_clinicalExtrasForUpload(const SavedPrescription &p)
{
    const QJsonValue history = decoded(p.historyDataJson, "historyDataJson");
    const QList<QJsonObject> h = _historyListFromJson(history);
    QList<QJsonObject> rest;
    for (const auto &e : h)
        if (!isComorbidity(e) && !isOtNote(e))
            rest.append(e);
    const QList<QJsonObject> comorbidityEntries = _comorbiditiesFromHistory(history);
    const QList<QJsonObject> otEntries = _otNotesFromHistory(history);

    QJsonObject x;
    x.insert(QStringLiteral("history_data"), listOrNull(rest));

    const QList<QJsonObject> comorbidityData = p.comorbiditiesDataJson && !p.comorbiditiesDataJson->trimmed().isEmpty()
        ? _historyListFromJson(decoded(p.comorbiditiesDataJson, "comorbiditiesDataJson"))
        : comorbidityEntries;
    if (p.comorbidities && !p.comorbidities->trimmed().isEmpty())
        x.insert(QStringLiteral("comorbidities"), *p.comorbidities);
    else
        x.insert(QStringLiteral("comorbidities"), textOrNull(joinedTexts(comorbidityData, false)));
    x.insert(QStringLiteral("comorbidities_data"), listOrNull(comorbidityData));

    const QList<QJsonObject> otData = p.otNotesDataJson && !p.otNotesDataJson->trimmed().isEmpty()
        ? _historyListFromJson(decoded(p.otNotesDataJson, "otNotesDataJson"))
        : otEntries;
    if (p.otNotes && !p.otNotes->trimmed().isEmpty())
        x.insert(QStringLiteral("ot_notes"), *p.otNotes);
    else
        x.insert(QStringLiteral("ot_notes"), textOrNull(joinedTexts(otData, true)));
    x.insert(QStringLiteral("ot_notes_data"), listOrNull(otData));

    x.insert(QStringLiteral("risk_factor"),
             p.riskFactor && !p.riskFactor->trimmed().isEmpty() ? QJsonValue(*p.riskFactor) : QJsonValue(QJsonValue::Null));
    x.insert(QStringLiteral("risk_factor_data"), decoded(p.riskFactorDataJson, "riskFactorDataJson"));
    return x;
}

// --- medicine lines --------------------------------------------------------------------

std::optional<QString> SyncService::_syncMedicineVarchar20(const QString &text, bool hasSchedules)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("?"))
        return std::nullopt;
    if (t.size() <= 20)
        return t;
    // The server keeps these in 20-character columns. With schedules the full text travels
    // in them; without, the cut text is all the server can hold — the local line keeps it all.
    if (hasSchedules)
        return std::nullopt;
    return t.left(20);
}

QString SyncService::_keepFullMedicineText(const QString &local, const QString &server)
{
    const QString l = local.trimmed();
    const QString s = server.trimmed();
    if (l.size() > 20 && (s.isEmpty() || (s.size() <= 20 && l.startsWith(s))))
        return local;
    return server;
}

QJsonObject SyncService::_savedMedicineToJson(const SavedMedicine &m)
{
    const bool hasSchedules = !m.schedulesJson.isEmpty();
    auto v20 = [hasSchedules](const QString &t) {
        const auto r = _syncMedicineVarchar20(t, hasSchedules);
        return r ? QJsonValue(*r) : QJsonValue(QJsonValue::Null);
    };
    QJsonObject o;
    o.insert(QStringLiteral("type"), _syncMedicineVarchar20(m.type, false).value_or(m.type));
    o.insert(QStringLiteral("name"), m.name);
    o.insert(QStringLiteral("generic_name"), m.genericName);
    o.insert(QStringLiteral("composition"), m.composition);
    o.insert(QStringLiteral("duration"), m.duration);
    o.insert(QStringLiteral("advice"), m.advice);
    o.insert(QStringLiteral("quantity"), v20(m.quantity));
    o.insert(QStringLiteral("frequency"), v20(m.frequency));
    o.insert(QStringLiteral("route"), v20(m.route));
    o.insert(QStringLiteral("special_instructions"), v20(m.specialInstructions));
    o.insert(QStringLiteral("interval"), v20(m.interval));
    o.insert(QStringLiteral("till_number"), v20(m.tillNumber));
    o.insert(QStringLiteral("till_unit"), v20(m.tillUnit));
    if (m.premedForId) {
        o.insert(QStringLiteral("premed_for_id"), *m.premedForId);
        o.insert(QStringLiteral("premed_relation"), textOrNull(m.premedRelation));
    }
    if (m.premedOffsetMinutes)
        o.insert(QStringLiteral("premed_offset_minutes"), *m.premedOffsetMinutes);
    if (m.premedCustomText)
        o.insert(QStringLiteral("premed_custom_text"), *m.premedCustomText);
    if (m.isNote()) {
        o.insert(QStringLiteral("entry_kind"), QStringLiteral("note"));
        o.insert(QStringLiteral("note_style"), m.noteStyle.value_or(QStringLiteral("plain")));
    }
    if (m.repeatCycleCount && *m.repeatCycleCount > 0)
        o.insert(QStringLiteral("repeat_cycle_count"), *m.repeatCycleCount);
    if (m.repeatCycleUntilValue && !m.repeatCycleUntilValue->isEmpty()) {
        o.insert(QStringLiteral("repeat_cycle_until_value"), *m.repeatCycleUntilValue);
        o.insert(QStringLiteral("repeat_cycle_until_unit"), m.repeatCycleUntilUnit.value_or(QStringLiteral("মাস")));
    }
    QJsonArray combined;
    for (const auto &c : m.combinedMedicines)
        if (c)
            combined.append(QJsonObject{{QStringLiteral("type"), c->type},
                                        {QStringLiteral("name"), c->name},
                                        {QStringLiteral("generic_name"), c->genericName}});
    o.insert(QStringLiteral("combined_medicines"), combined);

    QString dosage = m.dosage;
    if (hasSchedules) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(m.schedulesJson.toUtf8(), &error);
        if (error.error == QJsonParseError::NoError && doc.isArray()) {
            o.insert(QStringLiteral("schedules"), doc.array());
            const QString display = m.toMedicine().schedulesDisplayString();
            if (!display.isEmpty())
                dosage = display;
            qDebug().noquote() << "📦 Medicine" << quoted(m.name) << ": sending schedules + dosage=" + quoted(display);
        } else {
            qDebug().noquote() << "⚠️ Medicine" << quoted(m.name) << ": schedulesJson parse failed, using legacy dosage";
        }
    }
    o.insert(QStringLiteral("dosage"), dosage);
    return o;
}

QJsonValue SyncService::_discountForSync(const SavedPrescription &p)
{
    const QString amount = p.discountAmount.value_or(QString()).trimmed();
    if (p.discountEnabled.value_or(false) && !amount.isEmpty())
        return amount;
    return QJsonValue::Null;
}

// --- the upload body -------------------------------------------------------------------

QJsonObject SyncService::_prescriptionToJsonWithPatientId(const SavedPrescription &p, const QString &serverPatientId) const
{
    const QJsonObject extras = _clinicalExtrasForUpload(p);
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
    b.insert(QStringLiteral("comorbidities"), extras.value(QStringLiteral("comorbidities")));
    b.insert(QStringLiteral("ot_notes"), extras.value(QStringLiteral("ot_notes")));
    b.insert(QStringLiteral("risk_factor"), extras.value(QStringLiteral("risk_factor")));
    b.insert(QStringLiteral("chief_complaint_data"), decoded(p.chiefComplaintDataJson, "chiefComplaintDataJson"));
    b.insert(QStringLiteral("examination_data"), decoded(p.examinationDataJson, "examinationDataJson"));
    b.insert(QStringLiteral("history_data"), extras.value(QStringLiteral("history_data")));
    b.insert(QStringLiteral("diagnosis_data"), decoded(p.diagnosisDataJson, "diagnosisDataJson"));
    b.insert(QStringLiteral("investigation_data"), decoded(p.investigationDataJson, "investigationDataJson"));
    b.insert(QStringLiteral("past_report_data"), decoded(p.pastReportDataJson, "pastReportDataJson"));
    b.insert(QStringLiteral("comorbidities_data"), extras.value(QStringLiteral("comorbidities_data")));
    b.insert(QStringLiteral("ot_notes_data"), extras.value(QStringLiteral("ot_notes_data")));
    b.insert(QStringLiteral("risk_factor_data"), extras.value(QStringLiteral("risk_factor_data")));
    b.insert(QStringLiteral("systemic_enquiry"), textOrNull(p.systemicEnquiry));
    b.insert(QStringLiteral("systemic_enquiry_data"), decoded(p.systemicEnquiryDataJson, "systemicEnquiryDataJson"));
    QJsonArray medicines;
    for (const auto &m : p.medicines)
        if (m)
            medicines.append(_savedMedicineToJson(*m));
    b.insert(QStringLiteral("medicines"), medicines);
    b.insert(QStringLiteral("advice_list"), QJsonArray::fromStringList(p.advice));
    b.insert(QStringLiteral("follow_up_date"),
             p.followUpDate ? QJsonValue(isoOf(*p.followUpDate).section(QLatin1Char('T'), 0, 0)) : QJsonValue(QJsonValue::Null));
    b.insert(QStringLiteral("follow_up_checklist"),
             p.followUpItems ? QJsonValue(QJsonArray::fromStringList(*p.followUpItems)) : QJsonValue(QJsonValue::Null));
    b.insert(QStringLiteral("referral_text"), textOrNull(p.referralText));
    const QString notes = p.notes.value_or(QString()).trimmed();
    b.insert(QStringLiteral("notes"), notes.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(notes));
    b.insert(QStringLiteral("discount"), _discountForSync(p));
    b.insert(QStringLiteral("created_at"), isoOf(p.createdAt));
    b.insert(QStringLiteral("updated_at"), p.updatedAt ? QJsonValue(isoOf(*p.updatedAt)) : QJsonValue(QJsonValue::Null));
    b.insert(QStringLiteral("status"), QStringLiteral("completed"));
    b.insert(QStringLiteral("prescription_uuid"), textOrNull(p.prescriptionUuid));
    return b;
}

QJsonObject SyncService::_getDeviceInfo()
{
    try {
        const QByteArray machine = QSysInfo::machineUniqueId();
        QString name = QHostInfo::localHostName();
        if (name.isEmpty())
            name = QSysInfo::machineHostName();
        return QJsonObject{{QStringLiteral("device_id"), machine.isEmpty() ? QStringLiteral("unknown") : QString::fromLatin1(machine)},
                           {QStringLiteral("device_name"), name}};
    } catch (const std::exception &e) {
        qWarning().noquote() << "⚠️ Could not get device info:" << e.what();
        return QJsonObject{{QStringLiteral("device_id"), QStringLiteral("unknown")},
                           {QStringLiteral("device_name"), QStringLiteral("Orvanta RX Desktop")}};
    }
}

// --- errors ----------------------------------------------------------------------------

void SyncService::_setPrescriptionSyncError(const std::optional<QString> &text)
{
    if (text)
        _lastPrescriptionSyncError = _humanizePrescriptionSyncError(*text);
    else
        _lastPrescriptionSyncError.reset();
}

QString SyncService::_humanizePrescriptionSyncError(const QString &raw)
{
    if (raw.contains(QLatin1String("value too long for type character varying(20)")))
        return QStringLiteral("Medicine schedule text too long for server — retry after app update");
    if (raw.contains(QLatin1String("SQLSTATE"))) {
        static const QRegularExpression pattern(QStringLiteral("ERROR:\\s+([^()]+)"));
        const auto match = pattern.match(raw);
        if (match.hasMatch())
            return match.captured(1).trimmed();
    }
    if (raw.size() <= 120)
        return raw;
    return raw.left(120) + QStringLiteral("…");
}

std::optional<QString> SyncService::_refusalText(const ApiResponse &r)
{
    if (!r.data || !r.data->isObject())
        return std::nullopt;
    const QJsonObject body = r.data->toObject();
    QStringList parts;
    const QJsonObject fieldErrors = body.value(QStringLiteral("errors")).toObject();
    for (auto it = fieldErrors.begin(); it != fieldErrors.end(); ++it) {
        const QJsonValue v = it.value();
        const QString first = v.isArray() ? textOf(v.toArray().first()) : textOf(v);
        if (!first.isEmpty())
            parts.append(first);
    }
    if (!parts.isEmpty())
        return parts.join(QStringLiteral("; "));
    const QString message = textOf(body.value(QStringLiteral("message")));
    if (!message.isEmpty())
        return message;
    return std::nullopt;
}

// --- the upload ------------------------------------------------------------------------

QCoro::Task<bool> SyncService::syncSinglePrescription(std::shared_ptr<SavedPrescription> p)
{
    if (!p)
        co_return false;
    const QString id = p->id;
    if (auto running = _uploadsInFlight.value(id)) {
        qDebug().noquote() << "⏳ Sync already in flight for" << id << "— joining that upload";
        co_await running->done.done();
        co_return bool(running->result);
    }
    auto run = std::make_shared<UploadRun>();
    _uploadsInFlight.insert(id, run);
    try {
        run->result = co_await _syncSinglePrescriptionUnlocked(p);
    } catch (const std::exception &e) {
        _setPrescriptionSyncError(QString::fromUtf8(e.what()));
        run->result = false;
    }
    if (_uploadsInFlight.value(id) == run)
        _uploadsInFlight.remove(id);
    run->done.complete();
    co_return bool(run->result);
}

QCoro::Task<std::optional<QString>> SyncService::_ensurePatientOnServer(std::shared_ptr<SavedPrescription> p)
{
    const QString internal = p->internalPatientId.value_or(QString());
    if (PatientId::isTempPid(p->patientId) || PatientId::isTempPid(internal)) {
        qDebug().noquote() << "  ⏳ Patient still TMP (" + p->patientId + ") — defer Rx upload";
        co_return std::nullopt;
    }
    const QString pid = p->patientId.trimmed();
    if (const auto local = SyncPatientResolver::resolveLocalIds(p->internalPatientId, pid)) {
        qDebug().noquote() << "  ✓ Using local/internal patient id:" << *local;
        if (!pid.isEmpty())
            _serverPatientIds.insert(pid, *local);
        co_return std::optional<QString>(*local);
    }
    if (!pid.isEmpty() && _serverPatientIds.contains(pid))
        co_return std::optional<QString>(_serverPatientIds.value(pid));
    const QString token = SyncPatientResolver::displayPidSearchToken(pid);
    if (token.isEmpty()) {
        qDebug().noquote() << "  ⚠️ No trustworthy patient id for Rx upload (patientId=" + pid + ", internal=" + internal +
                                  ") — skip";
        co_return std::nullopt;
    }
    try {
        const QMap<QString, QString> query{{QStringLiteral("search"), token}};
        auto call = _api.get(_patientsUrl(), query);
        const ApiResponse r = co_await call;
        if (r.statusCode == 401)
            co_await _api.clearToken();
        if (r.statusCode == 200 && r.data) {
            QJsonArray results;
            if (r.data->isArray())
                results = r.data->toArray();
            else if (r.payload().isArray())
                results = r.payload().toArray();
            if (const auto found = SyncPatientResolver::pickExactServerIdFromSearchResults(pid, results)) {
                _serverPatientIds.insert(pid, *found);
                qDebug().noquote() << "  ✓ Found patient by exact PID:" << *found;
                co_return found;
            }
        }
        qDebug().noquote() << "  ⚠️ Patient not found by PID on server:" << pid << "(" + p->patientName + ")"
                           << "— skip upload (no phone/name guess)";
    } catch (const std::exception &e) {
        qWarning().noquote() << "  ❌ Error finding patient on server:" << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> SyncService::_generateQrForPrescription(QString serverId)
{
    try {
        const auto token = co_await _api.getToken();
        if (!token || token->isEmpty())
            co_return std::nullopt;
        qDebug().noquote() << "  🔄 Generating QR for prescription:" << serverId;
        const QJsonObject body{{QStringLiteral("prescription_id"), serverId}, {QStringLiteral("expiry_minutes"), 10080}};
        auto call = _api.post(_rxBaseUrl() + QStringLiteral("/qr/generate"), body);
        const ApiResponse r = co_await call;
        if (r.statusCode == 200 || r.statusCode == 201) {
            const QJsonObject data = r.payload().toObject();
            const QString q = textOf(data.value(QStringLiteral("qr_string")));
            if (!q.isEmpty()) {
                qDebug().noquote() << "  ✓ QR generated for UUID:" << textOf(data.value(QStringLiteral("prescription_uuid")));
                co_return q;
            }
        } else {
            // The body is not logged: an error page may echo the request.
            qDebug().noquote() << "  ⚠️ QR generation failed:" << r.statusCode << "-" << r.message().left(120);
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "  ❌ Error generating QR:" << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<bool> SyncService::_syncSinglePrescriptionUnlocked(std::shared_ptr<SavedPrescription> p)
{
    _setPrescriptionSyncError(std::nullopt);
    if (!co_await hasInternetConnection()) {
        _setPrescriptionSyncError(QStringLiteral("No internet connection"));
        co_return false;
    }
    const QString id = p->id;
    try {
        co_await _ensureBoxesOpen();
        auto metadataBox = _metadataBox();
        const QJsonObject device = _getDeviceInfo();
        qDebug().noquote() << "📤 Syncing prescription:" << id;

        const std::optional<QString> patientId = co_await _ensurePatientOnServer(p);
        if (!patientId) {
            qDebug().noquote() << "  ❌ Cannot sync prescription — patient not on server:" << p->patientName;
            _setPrescriptionSyncError(QStringLiteral("Patient not found on server — create patient first"));
            co_return false;
        }

        QJsonObject request;
        request.insert(QStringLiteral("device_id"), device.value(QStringLiteral("device_id")));
        request.insert(QStringLiteral("device_name"), device.value(QStringLiteral("device_name")));
        request.insert(QStringLiteral("prescriptions"), QJsonArray{_prescriptionToJsonWithPatientId(*p, *patientId)});
        request.insert(QStringLiteral("generate_qr"), true);
        request.insert(QStringLiteral("qr_expiry_minutes"), 10080);

        // Sent once: the REST client does not repeat a POST that reached the server, so a
        // timeout or a dropped connection leaves the prescription pending for the next run.
        auto call = _api.post(_rxBaseUrl() + QStringLiteral("/sync/upload-enhanced"), request);
        const ApiResponse r = co_await call;
        qDebug().noquote() << "  📡 Prescription sync response:" << r.statusCode;

        if (r.statusCode != 200 && r.statusCode != 201) {
            if (r.statusCode == 401) {
                // A dead token: drop it so the doctor is asked to sign in, not retried forever.
                qWarning().noquote() << "SyncService.syncSinglePrescription: 401 — signed-in token dropped";
                co_await _api.clearToken();
            }
            const std::optional<QString> refusal = r.statusCode >= 400 && r.statusCode < 500 ? _refusalText(r) : std::nullopt;
            // Status 0: no readable answer; the client's text says why.
            const QString failure
                = r.statusCode == 0 && r.error ? *r.error : QStringLiteral("Server returned %1").arg(r.statusCode);
            _setPrescriptionSyncError(refusal ? *refusal : failure);
            co_return false;
        }

        const QJsonObject envelope = r.data && r.data->isObject() ? r.data->toObject() : QJsonObject();
        const QJsonValue success = envelope.value(QStringLiteral("success"));
        if (success.isBool() && !success.toBool()) {
            QString reason = textOf(envelope.value(QStringLiteral("message")));
            if (reason.isEmpty())
                reason = textOf(envelope.value(QStringLiteral("error")));
            if (reason.isEmpty())
                reason = QStringLiteral("Sync rejected by server");
            qDebug().noquote() << "  ❌ Sync body success=false:" << reason;
            _setPrescriptionSyncError(reason);
            co_return false;
        }

        const QJsonValue dataValue = envelope.value(QStringLiteral("data"));
        if (!dataValue.isObject())
            throw std::runtime_error("Unexpected sync response: no data object");
        const QJsonObject data = dataValue.toObject();
        std::optional<QJsonObject> entry;
        for (const QJsonValue &v : data.value(QStringLiteral("synced")).toArray())
            if (v.isObject() && textOf(v.toObject().value(QStringLiteral("local_id"))) == id) {
                entry = v.toObject();
                break;
            }
        if (!entry) {
            for (const QJsonValue &v : data.value(QStringLiteral("failed")).toArray()) {
                if (!v.isObject() || textOf(v.toObject().value(QStringLiteral("local_id"))) != id)
                    continue;
                const QString error = textOf(v.toObject().value(QStringLiteral("error")));
                qDebug().noquote() << "  ❌ Server rejected" << id << ":" << _humanizePrescriptionSyncError(error);
                if (!error.isEmpty())
                    _setPrescriptionSyncError(error);
                break;
            }
            qDebug().noquote() << "  ⚠️ Prescription" << id << "NOT in synced[] — leaving unsynced";
            if (!_lastPrescriptionSyncError)
                _setPrescriptionSyncError(QStringLiteral("Server did not confirm upload"));
            co_return false;
        }

        QJsonValue sv = entry->value(QStringLiteral("server_id"));
        if (sv.isNull() || sv.isUndefined())
            sv = entry->value(QStringLiteral("id"));
        const QString serverId = textOf(sv);
        if (serverId.isEmpty() || serverId == id) {
            qDebug().noquote() << "  ❌ Sync response missing real server_id for" << id;
            _setPrescriptionSyncError(QStringLiteral("Server response missing prescription id"));
            co_return false;
        }
        const std::optional<QString> uuid = optTextOf(entry->value(QStringLiteral("prescription_uuid")));
        std::optional<QString> qr = optTextOf(entry->value(QStringLiteral("qr_string")));
        if (!qr || qr->isEmpty())
            qr = co_await _generateQrForPrescription(serverId);

        p->serverId = serverId;
        if (uuid)
            p->prescriptionUuid = *uuid;
        if (qr && !qr->isEmpty())
            p->qrString = *qr;
        p->syncStatus = true;
        p->lastSyncedAt = QDateTime::currentDateTime();
        co_await p->save();

        auto meta = std::make_shared<SyncMetadata>(id, p->updatedAt.value_or(p->createdAt), QStringLiteral("prescription"));
        meta->markSynced(serverId);
        auto putMeta = metadataBox->put(hoardex::HoardexKey(id), meta);
        co_await putMeta;

        qDebug().noquote() << "✅ Prescription synced: local=" + id + ", server=" + serverId;
        _setPrescriptionSyncError(std::nullopt);
        co_return true;
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        qWarning().noquote() << "❌ Failed to sync prescription:" << error;
        _setPrescriptionSyncError(error);
        co_return false;
    }
}

} // namespace orvanta
