#pragma once
// The one prescription a doctor is writing, from the moment the workspace opens until it is
// saved and reopened: the patient block, the clinical sections, the medicine lines, advice,
// follow-up, referral, discount, the identity of the stored record this workspace owns, the
// bound appointment and the saving / unsaved-work flags.
//
// Every layout, panel, picker and list reads the prescription through the getters and changes
// it only through the edit methods below; each edit emits its own signal, then `edited()`, and
// re-evaluates the meaningful-work flag (`unsavedWorkChanged` when it flips). The mirror for
// side panels is coalesced: one call of Deps::mirror per burst of edits, on the next turn of
// the event loop, never after the state is gone.
//
// A non-UI model: no widget, no store, no network. Saving, drafts and templates live in the
// services beside it and drive it through the same methods. Event loop only.

#include "models/medicine/medicine.h"
#include "models/prescription/clinical_data.h"
#include "models/prescription/prescription_patient_info.h"
#include "models/referral/referral_selection.h"
#include "models/safety/prescription_alert_section.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

// Held by pointer: the appointment header trips moc when it reads this one.
struct Appointment;
class SavedPrescription;

// The section keys updateClinicalText understands, with the ClinicalData text each one sets.
namespace workspace_section {
inline constexpr char kChiefComplaint[] = "chiefComplaint";
inline constexpr char kSystemicEnquiry[] = "systemicEnquiry";
inline constexpr char kHistory[] = "history";
inline constexpr char kExamination[] = "examination";
inline constexpr char kDiagnosis[] = "diagnosis";
inline constexpr char kInvestigation[] = "investigation";
inline constexpr char kPlan[] = "plan";
inline constexpr char kTreatmentPlan[] = "treatmentPlan";
inline constexpr char kRiskFactor[] = "riskFactor";
inline constexpr char kOtNote[] = "otNote";
// Not keys of updateClinicalText (their editors write the text through editClinicalData),
// but the keys clinicalDataChanged carries for them.
inline constexpr char kComorbidities[] = "comorbidities";
inline constexpr char kNotes[] = "notes";
inline constexpr char kReports[] = "reports";
} // namespace workspace_section

class PrescriptionWorkspaceState : public QObject
{
    Q_OBJECT
public:
    struct Deps
    {
        // Whether a draft map holds work worth keeping (DraftService::hasMeaningfulContent).
        // Required.
        std::function<bool(const QJsonObject &draft)> meaningfulContent;
        // Receives the state once per burst of edits (wired to ActivePrescriptionProvider by
        // the view). May be empty.
        std::function<void(const PrescriptionWorkspaceState &)> mirror;
        // Local time: the draft's "savedAt", today's date of a new patient block, follow-up
        // parsing.
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };

    explicit PrescriptionWorkspaceState(Deps deps, QObject *parent = nullptr);
    ~PrescriptionWorkspaceState() override;

    // ---- reading -------------------------------------------------------------------------
    const PrescriptionPatientInfo &patientInfo() const { return _patientInfo; }
    const ClinicalData &clinicalData() const { return _clinicalData; }
    const QList<Medicine> &medicines() const { return _medicines; }
    // The medicine lines without instruction (note) lines.
    QList<Medicine> drugLines() const;
    const QStringList &adviceLines() const { return _adviceLines; }
    const std::optional<QDateTime> &followUpDate() const { return _followUpDate; }
    const std::optional<QString> &followUpDateString() const { return _followUpDateString; }
    const QStringList &followUpItems() const { return _followUpItems; }
    const QList<ReferralSelection> &referralSelections() const { return _referralSelections; }
    const std::optional<QString> &referralText() const { return _referralText; }
    bool discountEnabled() const { return _discountEnabled; }
    const std::optional<QString> &discountAmount() const { return _discountAmount; }
    // Investigations carried over from the prescription this one follows up.
    const QList<QVariantMap> &previousInvestigations() const { return _previousInvestigations; }
    // Tool and AI result blocks appended to the examination, and the examination without them.
    const QStringList &examinationToolResults() const { return _toolResults; }
    const QString &examinationBase() const { return _examinationBase; }

    // The stored record this workspace owns: the one it was opened on, or saved last. Only a
    // record it owns is ever updated without asking the doctor.
    const std::optional<QString> &currentPrescriptionId() const { return _currentPrescriptionId; }
    const std::optional<QString> &savedPrescriptionUuid() const { return _savedPrescriptionUuid; }
    const std::optional<QString> &qrString() const { return _qrString; }
    // The appointment this prescription is written for; null when none.
    const std::shared_ptr<const Appointment> &boundAppointment() const { return _boundAppointment; }

    bool saving() const { return _saving; }
    // A notice that stays up until the next save clears it ("Safety check could not run").
    const std::optional<QString> &safetyNotice() const { return _safetyNotice; }
    bool identityConfirmed() const { return _identityConfirmed; }
    // The value last reported through unsavedWorkChanged.
    bool hasUnsavedWork() const { return _hasUnsavedWork; }
    // Evaluated afresh from the draft map.
    bool hasMeaningfulWork() const;

    // The blank-or-marker genders ("", "unknown", "n/a", "—", "-") are an unknown sex: the
    // chip stays raised and nothing is printed or assumed for it.
    bool isPatientGenderMissing() const;
    // "" for an unknown sex, else the trimmed text. Never "Male" by default.
    static QString resolvedGender(const QString &gender);
    // The sex the safety rules see: "male", "female", or "unknown".
    static QString safetySex(const QString &gender);

    // Chief complaint names, history lines ("type: value") and diagnosis names of the
    // structured items, for the pickers and compact layouts.
    QStringList chiefComplaintNames() const;
    QStringList historyLines() const;
    QStringList diagnosisNames() const;

    // ---- the draft map (schema 2) ----------------------------------------------------------
    QJsonObject buildDraftData() const;
    // DraftService's owner key of the patient block.
    std::optional<QString> draftOwnerKey() const;
    // Replaces the content with a draft's (patient block included; the patient's date,
    // e-mail, occupation and referrer are kept, they are not in a draft). Unreadable parts
    // (a clinical map or a medicine that does not decode) are skipped and logged.
    void applyDraft(const QJsonObject &draft);

    // ---- patient and identity ----------------------------------------------------------
    // Replaces the patient block. The gender goes through resolvedGender.
    void setPatientInfo(const PrescriptionPatientInfo &info);
    void setIdentityConfirmed(bool confirmed);
    // The record this workspace owns and its UUID and QR text, as last read from the store.
    void setRecordIdentity(std::optional<QString> recordId, std::optional<QString> uuid, std::optional<QString> qr);
    void setBoundAppointment(std::shared_ptr<const Appointment> appointment);
    void setSaving(bool saving);
    void setSafetyNotice(std::optional<QString> notice);
    // After a successful save: nothing unsaved any more.
    void markSaved();

    // ---- clinical sections -------------------------------------------------------------
    // Sets the display text of one section (keys in workspace_section). The examination keeps
    // its tool result blocks while the text still contains them; without any it is stored cut
    // before "Clinical Scores:" / "• AI ANALYSIS:" lines with blank-line runs collapsed. An
    // unknown key changes nothing but still counts as an edit.
    void updateClinicalText(const QString &sectionKey, const QString &text);
    // For an editor that writes structured items (and any text) itself: `edit` changes the
    // clinical data in place, then clinicalDataChanged(sectionKey) and the after-edit steps.
    void editClinicalData(const QString &sectionKey, const std::function<void(ClinicalData &)> &edit);
    // Replaces every section at once (templates, drafts, AI); clinicalDataChanged("").
    void setClinicalData(const ClinicalData &data);
    // Merges a past-report entry by its name (name, else title, else file name, compared
    // case-insensitively); non-blank values of the new entry win. An entry with no name is
    // ignored.
    void addInvestigationToReport(const QVariantMap &entry);
    void setPreviousInvestigations(const QList<QVariantMap> &investigations);
    // Appends a tool or AI result block to the examination text.
    void addExaminationToolResult(const QString &block);

    // ---- medicines -----------------------------------------------------------------------
    void setMedicines(const QList<Medicine> &medicines);
    void addMedicine(const Medicine &medicine);
    // Out-of-range indexes change nothing.
    void updateMedicine(int index, const Medicine &medicine);
    // The one way a line leaves the prescription: every other line linked to it as its
    // pre-medication loses the link (target, offset, custom text; relation kept) in the same
    // change, so no line ever points at a line that is gone. One medicinesChanged.
    void removeMedicine(int index);
    // Removes every line with the id, as removeMedicine; an unknown id changes nothing.
    void removeMedicineById(const QString &id);
    void moveMedicine(int from, int to);
    // The position of the line with that id; -1 when none has it.
    int indexOfMedicine(const QString &id) const;
    // Replaces the line of that id (nothing when none has it).
    void replaceMedicineById(const QString &id, const Medicine &medicine);
    // The lines named by `ids` take, in that order, the positions they held; others stay.
    // Nothing is emitted when the order does not change.
    void reorderByIds(const QStringList &ids);

    // ---- where new lines go ---------------------------------------------------------------
    // A line goes at `atIndex` (clamped to the list) or, without one, at the remembered
    // insertion point, else at the end; placing it moves the point behind it, so that several
    // picks follow each other. addMedicine(m) is addMedicineAt(m, nothing).
    void addMedicineAt(const Medicine &medicine, std::optional<int> atIndex);
    // Remembers where the next additions go; nothing forgets it (the search closing does).
    void setInsertionPoint(std::optional<int> index);
    const std::optional<int> &insertionPoint() const { return _insertionPoint; }
    // An empty instruction line (id: milliseconds + "_note") at the index, placed as above.
    void addInstructionLine(int index);

    // ---- safety alert chips --------------------------------------------------------------
    // The medicine list's safety sections, shown as the alert chip bar. A list with the same
    // ids and counts as the held one is ignored (its banners would not change).
    const QList<PrescriptionAlertSection> &alertSections() const { return _alertSections; }
    void setAlertSections(const QList<PrescriptionAlertSection> &sections);

    // ---- advice, follow-up, referral, discount ----------------------------------------------
    void setAdvice(const QStringList &lines);
    // The date and the follow-up picker's encoded value (either may be none).
    void setFollowUpDate(std::optional<QDateTime> date, std::optional<QString> encoded);
    void setFollowUpItems(const QStringList &items);
    // The referral text becomes the formatted selections, none when that is empty.
    void setReferralSelections(const QList<ReferralSelection> &selections);
    void setDiscount(bool enabled, std::optional<QString> amount);

    // The date an encoded follow-up value stands for, counted from `now`; none when it names
    // none. Relative values count calendar days / months / years.
    static std::optional<QDateTime> parseFollowUpDateString(const QString &encoded, const QDateTime &now);

    // ---- whole-content operations ------------------------------------------------------
    // Loads a stored prescription: its patient block, sections, medicines, advice, follow-up,
    // referral and discount. With `ownRecord` the workspace owns that record (a later save
    // updates it); otherwise it only seeds a new prescription.
    void loadFromRecord(const SavedPrescription &record, bool ownRecord);
    // Empties the prescription but keeps the patient block; the workspace no longer owns a
    // record.
    void resetContent();
    // Ready for the next patient: an empty patient block (sex unknown, today's date), no
    // content, no owned record, no appointment, identity unconfirmed, nothing unsaved.
    void resetForNextPatient();

Q_SIGNALS:
    void patientChanged();
    // `sectionKey` names the section, "" when several changed at once.
    void clinicalDataChanged(const QString &sectionKey);
    void medicinesChanged();
    // Not an edit of the prescription: no edited(), no unsaved work.
    void alertSectionsChanged();
    void adviceChanged();
    void followUpChanged();
    void referralChanged();
    void discountChanged();
    void recordIdentityChanged();
    void boundAppointmentChanged();
    void savingChanged(bool saving);
    void safetyNoticeChanged();
    void identityConfirmedChanged(bool confirmed);
    // The meaningful-work flag flipped.
    void unsavedWorkChanged(bool hasUnsavedWork);
    // After every edit of the prescription's content (what the main window counts as
    // unsaved work), once the specific signal has been emitted.
    void edited();

private:
    void _afterEdit();
    void _scheduleMirror();
    void _applyExaminationText(const QString &text);
    void _assignPatient(const PrescriptionPatientInfo &info);
    void _emitContentChanged();
    void _removeMedicinesWhere(const std::function<bool(int, const Medicine &)> &doomed);

    Deps _deps;
    PrescriptionPatientInfo _patientInfo;
    ClinicalData _clinicalData;
    QList<Medicine> _medicines;
    QList<PrescriptionAlertSection> _alertSections;
    std::optional<int> _insertionPoint;
    QStringList _adviceLines;
    std::optional<QDateTime> _followUpDate;
    std::optional<QString> _followUpDateString;
    QStringList _followUpItems;
    QList<ReferralSelection> _referralSelections;
    std::optional<QString> _referralText;
    bool _discountEnabled = false;
    std::optional<QString> _discountAmount;
    QList<QVariantMap> _previousInvestigations;
    QStringList _toolResults;
    QString _examinationBase;
    std::optional<QString> _currentPrescriptionId;
    std::optional<QString> _savedPrescriptionUuid;
    std::optional<QString> _qrString;
    std::shared_ptr<const Appointment> _boundAppointment;
    bool _saving = false;
    std::optional<QString> _safetyNotice;
    bool _identityConfirmed = false;
    bool _hasUnsavedWork = false;
    bool _mirrorScheduled = false;
    // The medicine lines' JSON for the draft map; dropped whenever the lines change.
    mutable std::optional<QJsonArray> _medicinesJson;
};

} // namespace orvanta
