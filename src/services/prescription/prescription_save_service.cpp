#include "services/prescription/prescription_save_service.h"

#include "models/medicine/saved_medicine.h"
#include "models/prescription/saved_prescription.h"
#include "services/database/store_deps.h"
#include "services/database/prescription_database_service.h"
#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_post_save_steps.h"
#include "services/safety/critical_contraindication_check.h"
#include "utils/patient_id.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QPromise>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUuid>

namespace orvanta {

namespace {

std::optional<QString> noneIfEmpty(const QString &text) { return text.isEmpty() ? std::nullopt : std::optional(text); }

std::optional<QString> encodeList(const std::optional<ClinicalEntryList> &value)
{
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList([&] {
                                 QVariantList list;
                                 for (const auto &m : *value)
                                     list.append(m);
                                 return list;
                             }()))
                                 .toJson(QJsonDocument::Compact));
}

std::optional<QString> encodeDiagnoses(const std::optional<QList<DiagnosisEntry>> &value)
{
    if (!value)
        return std::nullopt;
    QJsonArray array;
    for (const auto &entry : *value) {
        QJsonObject o;
        for (auto it = entry.cbegin(); it != entry.cend(); ++it)
            o.insert(it.key(), it.value());
        array.append(o);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::optional<QString> encodeMap(const std::optional<ClinicalEntry> &value)
{
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(*value)).toJson(QJsonDocument::Compact));
}

// Comorbidity and operation-note items of the history are copied into their own fields
// before a save, so that they print and sync as sections of their own.
ClinicalData hydratedFromHistory(ClinicalData data)
{
    const ClinicalEntryList history = data.historyData.value_or(ClinicalEntryList{});
    ClinicalEntryList comorbid, otNotes;
    QStringList comorbidLines, otLines;
    for (const auto &item : history) {
        if (item.value(QStringLiteral("forField")).toString() == QLatin1String("general")) {
            comorbid.append(item);
            QString name = item.value(QStringLiteral("name")).toString().trimmed();
            if (name.isEmpty())
                name = item.value(QStringLiteral("text")).toString().trimmed();
            if (!name.isEmpty())
                comorbidLines.append(name);
        }
        const QVariant details = item.value(QStringLiteral("details"));
        if (details.typeId() == QMetaType::QVariantMap && details.toMap().contains(QStringLiteral("ot_procedure"))) {
            otNotes.append(item);
            const QString procedure = details.toMap().value(QStringLiteral("ot_procedure")).toString().trimmed();
            if (!procedure.isEmpty())
                otLines.append(procedure);
        }
    }
    if (!comorbid.isEmpty()) {
        data.comorbiditiesData = comorbid;
        data.comorbidities = comorbidLines.join(QLatin1Char('\n'));
    }
    if (!otNotes.isEmpty()) {
        data.otNotesData = otNotes;
        data.otNotes = otLines.join(QLatin1Char('\n'));
    }
    return data;
}

bool sameLocalDay(const QDateTime &a, const QDateTime &b) { return a.toLocalTime().date() == b.toLocalTime().date(); }

bool knownToBackend(const SavedPrescription &p) { return p.syncStatus || (p.serverId && !p.serverId->isEmpty()); }

// Every argument by value: it runs on after the save (and maybe the workspace) is gone.
QCoro::Task<void> uploadInBackground(std::function<QCoro::Task<bool>(QString)> upload,
                                     PrescriptionDatabaseService *prescriptions,
                                     QPointer<PrescriptionWorkspaceState> state, QString key)
{
    const auto record = prescriptions->getPrescriptionById(key);
    if (!record)
        co_return;
    bool uploaded = record->syncStatus;
    if (!uploaded) {
        try {
            auto attempt = upload(key);
            uploaded = co_await attempt;
        } catch (const std::exception &e) {
            qWarning().noquote() << "PrescriptionSaveService.sync: upload failed" << key << "—" << e.what();
        }
    }
    qInfo().noquote() << "PrescriptionSaveService.sync:" << key << (uploaded ? "uploaded" : "left for retry");
    const auto fresh = prescriptions->getPrescriptionById(key);
    if (fresh && state && state->currentPrescriptionId() == key)
        state->setRecordIdentity(key, fresh->prescriptionUuid, fresh->qrString);
}

// The upload's answer, or none when `limit` (non-zero) passed first; the upload then goes on
// by itself and `late` runs when it ends. A failure counts as not uploaded.
QCoro::Task<std::optional<bool>> uploadWithin(std::function<QCoro::Task<bool>(QString)> upload, QString key,
                                              std::chrono::milliseconds limit, std::function<void()> late)
{
    auto promise = std::make_shared<QPromise<std::optional<bool>>>();
    promise->start();
    auto settle = [promise, late](std::optional<bool> answer) {
        if (promise->future().isFinished()) {
            if (answer && late)
                late();
            return;
        }
        promise->addResult(answer);
        promise->finish();
    };
    if (limit.count() > 0)
        QTimer::singleShot(limit, QCoreApplication::instance(), [settle] { settle(std::nullopt); });
    database_detail::startLogged(
        [](std::function<QCoro::Task<bool>(QString)> upload, QString key, auto settle) -> QCoro::Task<void> {
            bool uploaded = false;
            try {
                auto attempt = upload(key);
                uploaded = co_await attempt;
            } catch (const std::exception &e) {
                qWarning().noquote() << "PrescriptionSaveService.sync: upload failed" << key << "—" << e.what();
            }
            settle(uploaded);
        }(std::move(upload), key, settle),
        QStringLiteral("PrescriptionSaveService.sync:"));
    auto future = promise->future();
    co_return co_await future;
}

} // namespace

PrescriptionSaveService::PrescriptionSaveService(Deps deps) : _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.prescriptions && _deps.keepVersion && _deps.askSameDay && _deps.confirmCritical,
               "PrescriptionSaveService", "a dependency is missing");
}

void PrescriptionSaveService::_say(const Options &options, Message message) const
{
    if (options.showMessages && _deps.notify)
        _deps.notify(std::move(message));
}

QCoro::Task<PrescriptionSaveService::Outcome> PrescriptionSaveService::save(QPointer<PrescriptionWorkspaceState> state,
                                                                            Options options)
{
    if (!state || state->saving())
        co_return Outcome{};
    state->setSaving(true);
    // A name of spaces is no name.
    if (state->patientInfo().name().trimmed().isEmpty()) {
        _say(options, {kEmptyName, QStringLiteral("primary"), 4000});
        state->setSaving(false);
        co_return Outcome{.message = kEmptyName};
    }
    auto gate = _passesSafetyGate(state);
    const bool safe = co_await gate;
    if (!state)
        co_return Outcome{};
    if (!safe) {
        state->setSaving(false);
        co_return Outcome{.message = kCancelled};
    }
    auto waiting = _awaitPatientId(state);
    const bool patientIdReady = co_await waiting;
    if (!state)
        co_return Outcome{};
    Outcome outcome;
    try {
        auto storing = _store(state, options, patientIdReady);
        outcome = co_await storing;
    } catch (const std::exception &e) {
        outcome = Outcome{.message = kErrorPrefix + QString::fromUtf8(e.what())};
        qWarning().noquote() << "PrescriptionSaveService.save: failed —" << e.what();
        _say(options, {outcome.message, QStringLiteral("primary"), 4000});
    }
    if (state)
        state->setSaving(false);
    co_return outcome;
}

QCoro::Task<bool> PrescriptionSaveService::_awaitPatientId(QPointer<PrescriptionWorkspaceState> state)
{
    if (!_deps.awaitAppointmentPatient)
        co_return true;
    try {
        auto waiting = _deps.awaitAppointmentPatient(state);
        co_return co_await waiting;
    } catch (const std::exception &e) {
        qDebug().noquote() << "Appointment patient ID not ready before save:" << e.what();
        co_return false;
    }
}

QCoro::Task<bool> PrescriptionSaveService::_passesSafetyGate(QPointer<PrescriptionWorkspaceState> state)
{
    const QList<Medicine> drugs = state->drugLines();
    if (drugs.isEmpty())
        co_return true;
    const PrescriptionPatientInfo patient = state->patientInfo();
    CriticalFindings findings;
    bool ran = false;
    if (_deps.safety) {
        try {
            SafetyPatient who{patient.patientId(), PrescriptionWorkspaceState::safetySex(patient.gender()),
                              patient.age()};
            auto check = _deps.safety->compute(drugs, std::move(who));
            findings = co_await check;
            ran = true;
        } catch (const std::exception &e) {
            qWarning().noquote() << "PrescriptionSaveService.safetyGate: check failed —" << e.what();
        }
    }
    if (!state)
        co_return false;
    if (!ran) {
        // Saving goes on (a broken check must not block care), but never silently.
        state->setSafetyNotice(kSafetyCheckFailed);
        if (_deps.audit)
            _deps.audit(patient.patientId(), QStringLiteral("safety_check_failed"));
        co_return true;
    }
    state->setSafetyNotice(std::nullopt);
    if (findings.isEmpty())
        co_return true;
    auto asking = _deps.confirmCritical(findings);
    const bool confirmed = co_await asking;
    co_return confirmed &&state;
}

std::shared_ptr<SavedPrescription> PrescriptionSaveService::_ownedRecord(
    const PrescriptionWorkspaceState &state, const QList<std::shared_ptr<SavedPrescription>> &today) const
{
    const auto &current = state.currentPrescriptionId();
    if (!current || current->isEmpty())
        return nullptr;
    for (const auto &p : today) {
        if (p->id == *current)
            return p;
    }
    auto stored = _deps.prescriptions->getPrescriptionById(*current);
    if (!stored || !sameLocalDay(stored->createdAt, _deps.clock()))
        return nullptr;
    const auto &info = state.patientInfo();
    QStringList accepted = PatientId::aliases(info.patientId());
    if (info.internalPatientId() && !info.internalPatientId()->isEmpty())
        accepted.append(*info.internalPatientId());
    const bool matches = accepted.contains(stored->patientId)
        || (stored->internalPatientId && !stored->internalPatientId->isEmpty()
            && accepted.contains(*stored->internalPatientId));
    // Saved by this workspace before its patient had ids (an appointment's patient still being
    // created): still its own record, which this save completes with the ids.
    const bool savedWithoutIds = stored->patientId.isEmpty()
        && (!stored->internalPatientId || stored->internalPatientId->isEmpty());
    return matches || savedWithoutIds ? stored : nullptr;
}

std::shared_ptr<SavedPrescription> PrescriptionSaveService::_newRecord(const PrescriptionWorkspaceState &state) const
{
    const auto doctor = _deps.doctor ? _deps.doctor() : std::nullopt;
    const QString referral
        = state.referralSelections().isEmpty() ? QString() : ReferralSelection::encodeList(state.referralSelections());
    SavedPrescription::CreateInputs in{
        .id = QUuid::createUuid().toString(QUuid::WithoutBraces),
        .patientInfo = state.patientInfo(),
        .clinicalData = hydratedFromHistory(state.clinicalData()),
        .medicines = state.medicines(),
        .advice = state.adviceLines(),
        .discountAmount = state.discountAmount(),
        .discountEnabled = state.discountEnabled(),
        .doctorName = doctor ? doctor->name : std::nullopt,
        .doctorQualification = doctor ? doctor->qualification : std::nullopt,
        .doctorRegistration = doctor ? doctor->registration : std::nullopt,
        .doctorSpecialization = doctor ? doctor->specialization : std::nullopt,
        .followUpDate = state.followUpDate(),
        .followUpItems = state.followUpItems(),
        .referralSelectionsJson = noneIfEmpty(referral),
        .referralText = state.referralText(),
    };
    return SavedPrescription::create(in);
}

void PrescriptionSaveService::_overwrite(SavedPrescription &r, const PrescriptionWorkspaceState &state)
{
    const ClinicalData c = hydratedFromHistory(state.clinicalData());
    r.chiefComplaint = c.chiefComplaint;
    r.examination = c.examination;
    r.history = c.history;
    r.diagnosis = c.diagnosis;
    r.investigation = c.investigation;
    r.systemicEnquiry = c.systemicEnquiry;
    r.plan = noneIfEmpty(c.plan);
    r.treatmentPlan = noneIfEmpty(c.treatmentPlan);
    r.comorbidities = noneIfEmpty(c.comorbidities);
    r.otNotes = noneIfEmpty(c.otNotes);
    r.riskFactor = noneIfEmpty(c.riskFactor);
    r.notes = noneIfEmpty(c.notes);
    r.comorbiditiesDataJson = encodeList(c.comorbiditiesData);
    r.otNotesDataJson = encodeList(c.otNotesData);
    r.riskFactorDataJson = encodeList(c.riskFactorData);
    r.chiefComplaintDataJson = encodeList(c.chiefComplaintData);
    r.investigationDataJson = encodeList(c.investigationData);
    r.examinationDataJson = encodeMap(c.examinationData);
    r.historyDataJson = encodeList(c.historyData);
    r.diagnosisDataJson = encodeDiagnoses(c.diagnosisData);
    r.systemicEnquiryDataJson = encodeList(c.systemicEnquiryData);
    r.pastReportDataJson = c.pastReportData.isEmpty() ? std::nullopt : encodeList(std::optional(c.pastReportData));
    r.medicines.clear();
    for (const auto &m : state.medicines())
        r.medicines.append(SavedMedicine::fromMedicine(m));
    r.advice = state.adviceLines();
    r.followUpDate = state.followUpDate();
    r.followUpItems = state.followUpItems();
    r.referralText = state.referralText();
    r.referralSelectionsJson = state.referralSelections().isEmpty()
        ? std::nullopt
        : std::optional(ReferralSelection::encodeList(state.referralSelections()));
    r.discountEnabled = state.discountEnabled();
    r.discountAmount = state.discountAmount();
    // A record stored before its patient had ids takes them now.
    if (r.patientId.isEmpty() && (!r.internalPatientId || r.internalPatientId->isEmpty())) {
        r.patientId = state.patientInfo().patientId();
        r.internalPatientId = state.patientInfo().internalPatientId();
    }
    // Upload it again.
    r.syncStatus = false;
}

QCoro::Task<int> PrescriptionSaveService::_retire(QList<std::shared_ptr<SavedPrescription>> others, QString keptId)
{
    int retired = 0;
    for (const auto &other : others) {
        if (other->id == keptId)
            continue;
        auto keeping = _deps.keepVersion(keptId, PrescriptionDatabaseService::_prescriptionSnapshot(*other),
                                         QStringLiteral("Retired same-day prescription ") + other->id);
        co_await keeping;
        if (knownToBackend(*other)) {
            qInfo().noquote() << "PrescriptionSaveService.retire: kept" << other->id << "— already on the backend";
            continue;
        }
        qDebug().noquote()
            << QStringLiteral("🗑️ Retiring same-day duplicate Rx %1 — keeping %2").arg(other->id, keptId);
        auto deleting = _deps.prescriptions->deletePrescription(other->id);
        co_await deleting;
        ++retired;
    }
    co_return retired;
}

QCoro::Task<PrescriptionSaveService::Target> PrescriptionSaveService::_chooseTarget(
    QPointer<PrescriptionWorkspaceState> state)
{
    const PrescriptionPatientInfo patient = state->patientInfo();
    QList<std::shared_ptr<SavedPrescription>> today;
    if (!patient.patientId().isEmpty())
        today
            = _deps.prescriptions->listTodaysPrescriptionsForPatient(patient.patientId(), patient.internalPatientId());
    Target target{.record = _ownedRecord(*state, today)};
    if (target.record || today.isEmpty())
        co_return target;
    // Another record of today that this workspace did not open: the doctor decides.
    auto asking = _deps.askSameDay(SameDayConflict{patient.name(), today});
    const SameDayChoice choice = co_await asking;
    if (!state || choice == SameDayChoice::cancel)
        co_return Target{.cancelled = true};
    if (choice == SameDayChoice::updateToday) {
        target.record = today.first();
        target.retire = today.mid(1);
        auto keeping
            = _deps.keepVersion(target.record->id, PrescriptionDatabaseService::_prescriptionSnapshot(*target.record),
                                QStringLiteral("Before same-day update"));
        co_await keeping;
        if (!state)
            co_return Target{.cancelled = true};
    }
    co_return target;
}

QCoro::Task<PrescriptionSaveService::SyncWait> PrescriptionSaveService::_sync(
    QPointer<PrescriptionWorkspaceState> state, QString key, Options options)
{
    if (!_deps.upload)
        co_return SyncWait{};
    if (!options.waitForSync) {
        // Next turn: the save answers (and says "Syncing...") before the upload starts.
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [upload = _deps.upload, prescriptions = _deps.prescriptions, state, key] {
                               database_detail::startLogged(uploadInBackground(upload, prescriptions, state, key),
                                                            QStringLiteral("PrescriptionSaveService.sync:"));
                           });
        co_return SyncWait{};
    }
    // An upload that outlasts the wait still brings the server's identity to the workspace.
    auto late = [prescriptions = _deps.prescriptions, state, key] {
        const auto fresh = prescriptions->getPrescriptionById(key);
        if (fresh && state && state->currentPrescriptionId() == key)
            state->setRecordIdentity(key, fresh->prescriptionUuid, fresh->qrString);
    };
    auto waiting = uploadWithin(_deps.upload, key, options.syncLimit, late);
    const std::optional<bool> answer = co_await waiting;
    const SyncWait wait{answer.value_or(false), !answer.has_value()};
    qInfo().noquote() << "PrescriptionSaveService.sync:" << key
                      << (wait.uploaded       ? "uploaded"
                              : wait.timedOut ? "still uploading"
                                              : "left for retry");
    if (auto fresh = _deps.prescriptions->getPrescriptionById(key); fresh && state)
        state->setRecordIdentity(key, fresh->prescriptionUuid, fresh->qrString);
    co_return wait;
}

QCoro::Task<PrescriptionSaveService::Outcome> PrescriptionSaveService::_store(
    QPointer<PrescriptionWorkspaceState> state, Options options, bool patientIdReady)
{
    const PrescriptionPatientInfo patient = state->patientInfo();
    auto choosing = _chooseTarget(state);
    Target target = co_await choosing;
    if (target.cancelled)
        co_return Outcome{.message = state ? kCancelled : QString()};

    // What the after-save steps work from: the content as stored, whatever happens to the
    // workspace meanwhile.
    const auto saved
        = _deps.afterSave && state ? std::optional(PrescriptionPostSaveSteps::savedOf(*state)) : std::nullopt;
    const bool updating = target.record != nullptr;
    if (updating) {
        _overwrite(*target.record, *state);
        auto writing = _deps.prescriptions->updatePrescription(target.record);
        co_await writing;
    } else {
        target.record = _newRecord(*state);
        // The day a record belongs to is the save's day, on the same clock as today's list.
        target.record->createdAt = _deps.clock();
        auto writing = _deps.prescriptions->savePrescription(target.record);
        co_await writing;
    }
    const QString key = target.record->id;
    if (!target.retire.isEmpty()) {
        auto retiring = _retire(target.retire, key);
        const int n = co_await retiring;
        qDebug().noquote() << "Same-day upsert collapsed" << n << "duplicate Rx(s) → kept" << key;
    }
    qDebug().noquote() << QStringLiteral("Save%1 → %2 id=%3")
                              .arg(options.waitForSync ? QStringLiteral(" & Print") : QString(),
                                   updating ? QStringLiteral("UPDATE") : QStringLiteral("CREATE"), key);
    if (!patient.patientId().isEmpty() && _deps.patientSaved) {
        auto follow = _deps.patientSaved(patient);
        co_await follow;
    }
    if (saved) {
        auto steps = _deps.afterSave->afterStored(*saved);
        co_await steps;
    }
    if (state) {
        state->setRecordIdentity(key, updating ? target.record->prescriptionUuid : state->savedPrescriptionUuid(),
                                 updating ? target.record->qrString : state->qrString());
    }
    auto syncing = _sync(state, key, options);
    const SyncWait synced = co_await syncing;
    if (state)
        state->markSaved();
    if (_deps.clearDraft) {
        auto clearing = _deps.clearDraft(DraftService::ownerKeyFrom(patient.patientId(), patient.internalPatientId()));
        co_await clearing;
    }
    if (_deps.afterSave) {
        auto completing = _deps.afterSave->completeAppointment(state);
        co_await completing;
    }
    const Outcome outcome = _storedOutcome(state, key, updating, synced, patientIdReady);
    _say(options,
         {outcome.message,
          !patientIdReady ? QStringLiteral("#D97706")
              : updating  ? QStringLiteral("#0284C7")
                          : QStringLiteral("#16A34A"),
          patientIdReady ? 2000 : 4000});
    co_return outcome;
}

PrescriptionSaveService::Outcome PrescriptionSaveService::_storedOutcome(
    const QPointer<PrescriptionWorkspaceState> &state, const QString &key, bool updating, SyncWait synced,
    bool patientIdReady) const
{
    Outcome outcome{.stored = true,
                    .updated = updating,
                    .message = kCreated,
                    .recordId = key,
                    .uploaded = synced.uploaded,
                    .syncTimedOut = synced.timedOut};
    if (updating)
        outcome.message = kUpdated;
    else if (state && state->qrString() && !state->qrString()->isEmpty())
        outcome.message = QStringLiteral("✓ Prescription saved & synced! (%1)")
                              .arg(state->savedPrescriptionUuid().value_or(QStringLiteral("Ready")));
    if (!patientIdReady)
        outcome.message += QLatin1Char('\n') + kPatientIdNotReady;
    return outcome;
}

} // namespace orvanta
