#pragma once
// The unsaved state of the prescription being written, one draft per patient, so that a
// prescription interrupted by closing the screen or a crash can be restored when the doctor
// next opens a new prescription for the same patient.
//
// Drafts hold patient data: they live in the signed-in doctor's encrypted box
// "prescription_drafts", never in the preferences and never shared between doctors. Key: the
// owner key's entry name (keyFor); value: the draft map as compact JSON text, stored and given
// back unchanged. Earlier versions kept drafts in the clear under the preferences "rx_draft"
// and "rx_draft::<owner>"; migrateLegacyDraft moves them into the box once and deletes them.
//
// Owner key: the trimmed internal patient id when not blank, else the trimmed display id when
// not blank, else none (the entry "rx_draft").
//
// The draft map is the workspace's (schema 2): "patientName", "patientId", "internalPatientId",
// "patientPhone", "clinicalData" (the ClinicalData JSON), "medicines", "adviceList",
// "referralText", "followUpDate", "followUpDateString", "followUpItems", "discountEnabled" and
// more that this class does not read.
//
// No storage operation throws: failures (nobody signed in, the box cannot be opened or
// written) are logged "DraftService: failed to … — <error>" and the call answers none/false.
// Each operation binds to the doctor signed in when it starts. Event loop only; there is no
// locking, the last write wins.

#include "services/prescription/doctor_box.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvanta {

class Preferences;

class DraftService
{
public:
    static constexpr char kLegacyKey[] = "rx_draft";
    static constexpr char kKeyPrefix[] = "rx_draft::";

    struct Deps
    {
        // The doctor's "prescription_drafts" box.
        DoctorBox<QString> box;
        // The signed-in doctor's id, or nullopt.
        std::function<std::optional<QString>()> doctorId;
        // The follow-up phrase a new prescription is pre-filled with as the doctor's setting
        // stands now; nullopt when he chose none.
        std::function<std::optional<QString>()> followUpPhraseToApply;
        // Where earlier versions kept drafts in the clear; null: nothing to move.
        Preferences *legacyPreferences = nullptr;
    };

    explicit DraftService(Deps deps);

    // "rx_draft::" + the trimmed owner key, or "rx_draft" when it is none or blank.
    static QString keyFor(const std::optional<QString> &ownerKey);
    static std::optional<QString> ownerKeyFrom(const std::optional<QString> &displayId,
                                               const std::optional<QString> &internalPatientId);
    // The trimmed internal id when not blank, then the trimmed display id when not blank and
    // not the same text: the keys a patient's draft may be stored under, preferred first.
    static QStringList ownerKeyCandidates(const QString &displayId, const std::optional<QString> &internalPatientId);
    // ownerKeyFrom of the text forms of the draft's "patientId" and "internalPatientId".
    static std::optional<QString> ownerKeyOfDraft(const QJsonObject &draft);

    // Whether the draft holds work worth keeping: a patient name, id or phone; a medicine,
    // advice line or referral; the discount switched on; a follow-up other than the pre-filled
    // phrase alone; or any clinical section (the snake_case keys of "clinicalData", the older
    // camelCase ones, and the section texts older drafts kept at the top level). Age, sex,
    // address, blood group, discount amount, referral selections and times never count.
    bool hasMeaningfulContent(const QJsonObject &draft) const;
    // True when no follow-up date is set and the items (trimmed, blank ones dropped) are none,
    // or exactly the phrase a new prescription is pre-filled with.
    bool isStockFollowUpOnly(const std::optional<QString> &followUpDate,
                             const std::optional<QString> &followUpDateString, const QJsonArray &followUpItems) const;

    QCoro::Task<void> saveDraft(QJsonObject draft, std::optional<QString> ownerKey);
    // The draft stored for the owner key; none when absent or when the stored text is not a
    // JSON object (logged, left in place).
    QCoro::Task<std::optional<QJsonObject>> loadDraft(std::optional<QString> ownerKey);
    // Tries ownerKeyCandidates in order (the entry "rx_draft" when there are none). A draft
    // found under a later candidate is moved to the first one; its old entry is removed only
    // once the new one is confirmed present.
    QCoro::Task<std::optional<QJsonObject>> loadDraftForPatient(QString displayId,
                                                                std::optional<QString> internalPatientId);
    QCoro::Task<bool> hasDraft(std::optional<QString> ownerKey);
    QCoro::Task<void> clearDraft(std::optional<QString> ownerKey);
    // First moves the preference drafts of earlier versions into the box (a draft already in
    // the box wins; each preference is deleted once its text is in the box). Then moves the
    // owner-less draft to its owner's entry when it names one and that entry is free. Answers
    // the owner key it was moved to, or none.
    QCoro::Task<std::optional<QString>> migrateLegacyDraft();

private:
    using BoxPtr = DoctorBox<QString>::BoxPtr;

    QCoro::Task<BoxPtr> _ensureBox(QString doctorId);
    static std::optional<QJsonObject> _decode(const hoardex::Box<QString> &box, const QString &key);
    static QCoro::Task<void> _put(BoxPtr box, QString key, QString text);
    static QCoro::Task<void> _remove(BoxPtr box, QString key);
    QCoro::Task<int> _movePreferenceDrafts(BoxPtr box);
    QCoro::Task<std::optional<QString>> _moveOwnerlessDraft(BoxPtr box);
    bool _clinicalMapHasContent(const QJsonObject &clinical) const;

    Deps _deps;
};

} // namespace orvanta
