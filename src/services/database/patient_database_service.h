#pragma once
// The doctor's patients on this machine: one encrypted box of SavedPatient records, the local
// source of truth for every screen that shows a patient and the queue of patients waiting for
// upload (records with isSynced false).
//
// A patient has three identities: the record key `id` (the backend's id, or a temporary id
// while it exists only here), the display id `patientId` the doctor sees, and the temporary
// ids it bore before (`formerTempIds`). Lookups find one record by any of them.
//
// Lookups hand out the stored record objects themselves: a caller that changes one and
// saves it writes the change. One per process, owned by the composition root; call on the
// event loop.
//
// Duplicates (ghost rows under a display id, two keys with one display id) are merged at
// start-up and hidden from patient lists; offline patients get temporary ids and are re-keyed
// once the backend knows them.

#include "hoardex/box/box.h"
#include "models/patient/saved_patient.h"
#include "services/database/store_deps.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace orvanta {

class PrescriptionDatabaseService;

class PatientDatabaseService
{
public:
    using PatientPtr = std::shared_ptr<SavedPatient>;
    using PatientBox = hoardex::Box<SavedPatient>;

    struct Deps
    {
        StoreDeps store;
        // Whose patient ids a new temporary id must not take, and where missing display ids
        // are found.
        const PrescriptionDatabaseService &prescriptions;
        // The patient list rows; each may be null (each contains its own failures).
        std::function<QCoro::Task<void>(PatientPtr)> listUpsert;
        std::function<QCoro::Task<void>(QList<PatientPtr>)> listUpsertMany;
        std::function<QCoro::Task<void>(QString key)> listRemove;
    };
    explicit PatientDatabaseService(Deps deps);
    PatientDatabaseService(const PatientDatabaseService &) = delete;
    PatientDatabaseService &operator=(const PatientDatabaseService &) = delete;

    // --- opening ------------------------------------------------------------------------
    // Opens the signed-in doctor's patients box, then merges duplicates. Never fails: an
    // error is logged and leaves the store uninitialised, so the next use tries again.
    QCoro::Task<void> init();
    bool isInitialized() const;
    // The open box; throws std::runtime_error "PatientDatabaseService not initialized. Call
    // init() first." when it is not open (or belongs to another doctor than the signed-in one).
    std::shared_ptr<PatientBox> box() const;
    // The open box, opening it when needed; the opener's error reaches the caller.
    QCoro::Task<std::shared_ptr<PatientBox>> _ensureBox();

    // --- lookups ------------------------------------------------------------------------
    // By record key, then display id, then former temporary id. Throws as box() when the
    // store is not open (except for an empty id, which gives nothing at once).
    PatientPtr getPatientById(const QString &id) const;
    // By display id, then former temporary id; nothing on any error.
    PatientPtr getPatientByDisplayId(const QString &id) const;
    static PatientPtr _findByFormerTempId(const std::vector<PatientPtr> &records, const QString &id);
    // The key under which the patient is, or is to be, stored.
    QString resolveHoardexKey(const QString &patientId, const std::optional<QString> &id = std::nullopt,
                              const std::optional<QString> &internalPatientId = std::nullopt) const;
    // Most recent activity first (last visit, else updated, else created).
    QList<PatientPtr> getAllPatients() const;
    QList<QJsonObject> getAllPatientsAsMap() const;
    // A copy whose "id"/"internal_patient_id" and "patient_id"/"display_id" agree.
    QJsonObject normalizePatientMap(const QJsonObject &map) const;

    // --- saving -------------------------------------------------------------------------
    // Never fail; errors are logged. A map without any id is not stored.
    QCoro::Task<void> savePatient(QJsonObject map);
    QCoro::Task<void> savePatients(QList<QJsonObject> maps);
    static void _preserveDisplayId(SavedPatient &fresh, const SavedPatient &stored);
    static void _preserveFormerTempIds(SavedPatient &fresh, const SavedPatient &stored);

    // --- sync flags and edits -----------------------------------------------------------
    QCoro::Task<void> markPatientNeedsSync(QString id);
    QCoro::Task<void> markAsSynced(QString key);
    // Writes a record read from the box back where it is stored, and its list row.
    QCoro::Task<void> storeRecord(PatientPtr record);
    QList<PatientPtr> getUnsyncedPatients() const;
    // Keys "name", "phone", "blood_group", "address", "email", "occupation", "referred_by",
    // "age", "age_years", "age_months", "age_days", "date_of_birth" (a QDateTime only); a
    // null value clears (except the name). Never fails.
    QCoro::Task<void> updatePatientInfo(QString id, QVariantMap changes);
    static std::optional<qint64> _asInt(const QVariant &value);
    // Values absent or not above 0 leave their field; the sync flag is untouched.
    QCoro::Task<void> updatePatientVitals(QString id, std::optional<double> height, std::optional<double> weight,
                                          std::optional<qint64> systolic = std::nullopt,
                                          std::optional<qint64> diastolic = std::nullopt,
                                          std::optional<qint64> pulse = std::nullopt);
    QCoro::Task<void> updateLastVisit(QString patientId, std::optional<QString> internalPatientId = std::nullopt);

    // --- duplicates ---------------------------------------------------------------------
    // Merges each mergeable duplicate group into one kept record; never fails.
    QCoro::Task<void> pruneDuplicatePatients();
    // The record to keep of two: a non-ghost over a ghost, then more filled fields, then the
    // later time (updated, else last visit, else created); the first wins a full tie.
    static PatientPtr preferredPatient(const PatientPtr &a, const PatientPtr &b);
    static bool isGhostRow(const SavedPatient &record);
    static int _fieldScore(const SavedPatient &record);
    static bool _canMerge(const SavedPatient &kept, const SavedPatient &other);
    // Fills the kept record's gaps from the other; true when the kept record changed.
    static bool _mergeInto(SavedPatient &kept, const SavedPatient &other);
    // One map per display id (a real row over a ghost row), then maps without a display id.
    QList<QJsonObject> dedupePatientMaps(const QList<QJsonObject> &maps) const;

    // --- offline patients ---------------------------------------------------------------
    struct OfflinePatientInput
    {
        QString name;
        std::optional<QString> phone;
        std::optional<QString> age;
        std::optional<QString> gender;
        std::optional<QString> bloodGroup;
        std::optional<QString> address;
        std::optional<QString> email;
        std::optional<QString> occupation;
        std::optional<QString> referredBy;
        std::optional<qint64> ageYears;
        std::optional<qint64> ageMonths;
        std::optional<qint64> ageDays;
    };
    // Stores a new unsynced patient under a fresh temporary id; returns {"success": true,
    // "offline": true, "data": {...}}. The box's failures reach the caller.
    QCoro::Task<QJsonObject> createLocalOfflinePatient(OfflinePatientInput input);
    // The ids a new temporary id must not repeat: every record's key and display id, and the
    // temporary ids re-keyed patients bore (references to them still resolve).
    static QStringList _idsInUse(const PatientBox &box);
    // Moves a patient from its temporary id to the backend's ids.
    QCoro::Task<void> replaceTempId(QString newId, QString newDisplayId, QString tempId);

    struct SyncPatientInput
    {
        QString patientId;
        std::optional<QString> internalPatientId;
        QString name;
        std::optional<QString> phone;
        QString age;
        std::optional<QString> gender;
    };
    // Makes sure the patient of a prescription being saved exists with the prescription's
    // name, phone and age. Never fails.
    QCoro::Task<void> ensurePatientForSync(SyncPatientInput input);

    // --- queries and repair (patient_queries.cpp) ----------------------------------------
    // Reads throw as box() when the store is not open.
    // Every patient matching the query by name, phone, any of its ids or a former temporary
    // id (fragments match); the patient whose id was typed in full first, then an exact
    // phone, then most recent activity. An empty query gives getAllPatients().
    QList<PatientPtr> searchPatients(const QString &query) const;
    QList<QJsonObject> searchPatientsAsMap(const QString &query) const;
    // Patients whose phone contains the text, in box order; nothing for an empty text.
    QList<PatientPtr> searchByPhone(const QString &text) const;
    // getPatientById as a map; nothing when not found.
    std::optional<QJsonObject> getPatientByIdAsMap(const QString &id) const;
    int patientCount() const;
    // Gives patients without a display id the one their prescriptions carry (the first
    // prescription in box order wins). Never fails: 0 when not initialised or on error.
    QCoro::Task<int> backfillMissingDisplayIds();
    // Empties the patients box and the doctor's patient list rows; the box stays open.
    // Never fails; does nothing when the store is not initialised.
    QCoro::Task<void> clearAll();

private:
    std::shared_ptr<PatientBox> _cachedBox() const;
    QString _currentBoxName() const;
    QCoro::Task<std::shared_ptr<PatientBox>> _openPatientsBox();
    QCoro::Task<void> _listUpsert(PatientPtr patient);
    QCoro::Task<void> _listRemove(QString key);
    PatientPtr _findForEdit(const QString &id);
    QDateTime _now() const { return _deps.store.clock(); }

    Deps _deps;
    std::shared_ptr<PatientBox> _box;
    bool _initialized = false;
};

} // namespace orvanta
