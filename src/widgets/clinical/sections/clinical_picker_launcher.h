#pragma once
// What the clinical sections panel needs from the pickers and stores of later subsystems
// (complaints, history and examination, plans, investigations, diagnosis, referral and
// follow-up, the patient register). Each later subsystem implements its part; the panel
// only depends on these two small interfaces, and tests hand it fakes.

#include "models/prescription/clinical_data.h"
#include "widgets/clinical/popup/clinical_overlay_layout.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

namespace orvanta {

class ClinicalPopup;

// The workspace boxes the popup frame places a picker by, in window coordinates.
struct ClinicalGeometry
{
    std::function<std::optional<ContentAreaBounds>()> contentAreaBounds;
    std::function<std::optional<double>()> contentAreaRightEdge;
    std::function<std::optional<double>()> leftColumnRightEdge;
};

// One floating picker to open. The picker opens through ClinicalPopup at `anchor` and must
// call `onDismissed` once when it has gone (ClinicalPopup does; so must a picker that cannot
// open because the anchor is not shown).
struct PickerCall
{
    QString key; // section key: "systemicEnquiry", "examination", ...
    QPointer<QWidget> anchor; // the section header label
    ClinicalGeometry geometry;
    QVariant current; // the section's current structured value (list, map, text)
    QVariantMap context; // patient and neighbouring-section details the picker shows
    std::optional<QString> initialTabId;
    // Operation notes: the note to edit (none for a new one); chief complaints: the complaint the
    // picker opens with.
    std::optional<int> editIndex;
    // Each change or save of the picker: the same shape as `current`.
    std::function<void(const QVariant &)> onChange;
    std::function<void()> onDismissed;
};

class ClinicalPickerLauncher
{
public:
    virtual ~ClinicalPickerLauncher() = default;
    // The popup that shows the picker, so that a second tap on its section can close it;
    // null when none opened (or the picker is not a ClinicalPopup).
    virtual QPointer<ClinicalPopup> open(PickerCall call) = 0;
};

// One examination field or finding the quick search offers.
struct ExamSearchEntry
{
    QString label;
    QString systemLabel; // "Respiratory"
    QString fieldLabel;
    bool finding = false; // one option of a field; else the whole field (a section)
};

// The examination catalogue's search: entries whose text holds every word of the query, best
// first, at most 16, leaving out the labels (lower-cased) in `exclude`.
class ExamSearchCatalogue
{
public:
    virtual ~ExamSearchCatalogue() = default;
    virtual QList<ExamSearchEntry> search(const QString &query, const QSet<QString> &exclude) const = 0;
};

// The investigation store and its screens, as far as the investigation and reports sections
// use them.
class ClinicalInvestigationRecords
{
public:
    virtual ~ClinicalInvestigationRecords() = default;
    // The entry form of a test ("title", "fields": [{"id", "label", "reference"}]); none
    // when the test has no form.
    virtual std::optional<QVariantMap> format(const QString &testName) const = 0;
    // How many results are stored for the patient.
    virtual int recordedResultCount(const QString &patientId) const = 0;
    // Opens the report viewer on `focus` (an empty map when none); `onClosed` when it closes.
    virtual void openReports(const QString &patientId, const QVariantMap &focus, const QList<QVariantMap> &previous,
                             std::function<void()> onClosed)
        = 0;
    // Opens the result entry with the tests to offer first; `onDone` with the number of saved
    // results and the first saved test's name, or not at all when the doctor cancelled.
    virtual void recordResult(const QString &patientId, const QStringList &priorityNames,
                              std::function<void(int saved, const QString &firstName)> onDone)
        = 0;
};

// The patient register, as far as the sections read and write it.
class ClinicalPatientRecords
{
public:
    virtual ~ClinicalPatientRecords() = default;
    // The stored height (cm) and weight (kg) of a patient; none when unknown.
    virtual std::optional<double> height(const QString &patientId) const = 0;
    virtual std::optional<double> weight(const QString &patientId) const = 0;
    // Writes the values that are present; not awaited.
    virtual void updateVitals(const QString &patientId, std::optional<double> heightCm, std::optional<double> weightKg)
        = 0;
    // The diagnoses of the patient's earlier prescriptions, newest first.
    virtual QList<DiagnosisEntry> diagnosisHistory(const QString &patientId) const = 0;
};

} // namespace orvanta
