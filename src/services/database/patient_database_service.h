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
// saves it writes the change. Static members only; call on the event loop.
//
// Duplicates (ghost rows under a display id, two keys with one display id) are merged at
// start-up and hidden from patient lists; offline patients get temporary ids and are re-keyed
// once the backend knows them.

#include "hoardex/box/box.h"
#include "models/patient/saved_patient.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace orvanta {

class PatientDatabaseService
{
public:
    PatientDatabaseService() = delete;

    using PatientPtr = std::shared_ptr<SavedPatient>;
    using PatientBox = hoardex::Box<SavedPatient>;

    // --- opening ------------------------------------------------------------------------
    // Opens the signed-in doctor's patients box, then merges duplicates. Never fails: an
    // error is logged and leaves the store uninitialised, so the next use tries again.
    static QCoro::Task<void> init();
    static bool isInitialized();
    // The open box; throws std::runtime_error "PatientDatabaseService not initialized. Call
    // init() first." when it is not open (or belongs to another doctor than the signed-in one).
    static std::shared_ptr<PatientBox> box();
    // The open box, opening it when needed; the opener's error reaches the caller.
    static QCoro::Task<std::shared_ptr<PatientBox>> _ensureBox();

    // --- lookups ------------------------------------------------------------------------
    // By record key, then display id, then former temporary id. Throws as box() when the
    // store is not open (except for an empty id, which gives nothing at once).
    static PatientPtr getPatientById(const QString &id);
    // By display id, then former temporary id; nothing on any error.
    static PatientPtr getPatientByDisplayId(const QString &id);
    static PatientPtr _findByFormerTempId(const std::vector<PatientPtr> &records, const QString &id);
    // The key under which the patient is, or is to be, stored.
    static QString resolveHoardexKey(const QString &patientId, const std::optional<QString> &id = std::nullopt,
                                     const std::optional<QString> &internalPatientId = std::nullopt);
    // Most recent activity first (last visit, else updated, else created).
    static QList<PatientPtr> getAllPatients();
    static QList<QJsonObject> getAllPatientsAsMap();
    // A copy whose "id"/"internal_patient_id" and "patient_id"/"display_id" agree.
    static QJsonObject normalizePatientMap(const QJsonObject &map);

    // --- saving -------------------------------------------------------------------------
    // Never fail; errors are logged. A map without any id is not stored.
    static QCoro::Task<void> savePatient(QJsonObject map);
    static QCoro::Task<void> savePatients(QList<QJsonObject> maps);
    static void _preserveDisplayId(SavedPatient &fresh, const SavedPatient &stored);
    static void _preserveFormerTempIds(SavedPatient &fresh, const SavedPatient &stored);

    // --- sync flags and edits -----------------------------------------------------------
    static QCoro::Task<void> markPatientNeedsSync(QString id);
    static QCoro::Task<void> markAsSynced(QString key);
    // Writes a record read from the box back where it is stored, and its list row.
    static QCoro::Task<void> storeRecord(PatientPtr record);
    static QList<PatientPtr> getUnsyncedPatients();
    // Keys "name", "phone", "blood_group", "address", "email", "occupation", "referred_by",
    // "age", "age_years", "age_months", "age_days", "date_of_birth" (a QDateTime only); a
    // null value clears (except the name). Never fails.
    static QCoro::Task<void> updatePatientInfo(QString id, QVariantMap changes);
    static std::optional<qint64> _asInt(const QVariant &value);
    // Values absent or not above 0 leave their field; the sync flag is untouched.
    static QCoro::Task<void> updatePatientVitals(QString id, std::optional<double> height, std::optional<double> weight,
                                                 std::optional<qint64> systolic = std::nullopt,
                                                 std::optional<qint64> diastolic = std::nullopt,
                                                 std::optional<qint64> pulse = std::nullopt);
    static QCoro::Task<void> updateLastVisit(QString patientId, std::optional<QString> internalPatientId = std::nullopt);

    // --- duplicates ---------------------------------------------------------------------
    // Merges each mergeable duplicate group into one kept record; never fails.
    static QCoro::Task<void> pruneDuplicatePatients();
    // The record to keep of two: a non-ghost over a ghost, then more filled fields, then the
    // later time (updated, else last visit, else created); the first wins a full tie.
    static PatientPtr preferredPatient(const PatientPtr &a, const PatientPtr &b);
    static bool isGhostRow(const SavedPatient &record);
    static int _fieldScore(const SavedPatient &record);
    static bool _canMerge(const SavedPatient &kept, const SavedPatient &other);
    // Fills the kept record's gaps from the other; true when the kept record changed.
    static bool _mergeInto(SavedPatient &kept, const SavedPatient &other);
    // One map per display id (a real row over a ghost row), then maps without a display id.
    static QList<QJsonObject> dedupePatientMaps(const QList<QJsonObject> &maps);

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
    static QCoro::Task<QJsonObject> createLocalOfflinePatient(OfflinePatientInput input);
    // The ids a new temporary id must not repeat: every record's key and display id, and the
    // temporary ids re-keyed patients bore (references to them still resolve).
    static QStringList _idsInUse(const PatientBox &box);
    // Moves a patient from its temporary id to the backend's ids.
    static QCoro::Task<void> replaceTempId(QString newId, QString newDisplayId, QString tempId);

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
    static QCoro::Task<void> ensurePatientForSync(SyncPatientInput input);

    // --- queries and repair (patient_queries.cpp) ----------------------------------------
    // Reads throw as box() when the store is not open.
    // Every patient matching the query by name, phone, any of its ids or a former temporary
    // id (fragments match); the patient whose id was typed in full first, then an exact
    // phone, then most recent activity. An empty query gives getAllPatients().
    static QList<PatientPtr> searchPatients(const QString &query);
    static QList<QJsonObject> searchPatientsAsMap(const QString &query);
    // Patients whose phone contains the text, in box order; nothing for an empty text.
    static QList<PatientPtr> searchByPhone(const QString &text);
    // getPatientById as a map; nothing when not found.
    static std::optional<QJsonObject> getPatientByIdAsMap(const QString &id);
    static int patientCount();
    // Gives patients without a display id the one their prescriptions carry (the first
    // prescription in box order wins). Never fails: 0 when not initialised or on error.
    static QCoro::Task<int> backfillMissingDisplayIds();
    // Empties the patients box and the doctor's patient list rows; the box stays open.
    // Never fails; does nothing when the store is not initialised.
    static QCoro::Task<void> clearAll();

    // Tests: forgets the box and the initialised flag.
    static void resetForTesting();
};

} // namespace orvanta
