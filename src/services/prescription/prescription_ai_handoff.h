#pragma once
// The workspace's side of the AI surfaces (chat assistant, AI tools, scribe, clinical tools):
// what each is opened with, and how its results come back into the prescription.
//
// Results only add: chat advice lines not yet present, investigations and scribe sections
// through the scribe inserter (known names skipped, typed text kept), tool reports as their own
// examination blocks. Every callback handed out is bound to this hand-off and to the patient
// the workspace held when it was handed out: once the hand-off is gone (the workspace closed)
// or the workspace holds another patient, a late result is dropped, never written into the
// wrong prescription.
//
// Event loop only. The surfaces may be absent (null): opening them then does nothing.

#include "services/agent/scribe_launcher.h"
#include "services/ai/ai_tools_launcher.h"
#include "services/ai/scrivet_chat.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace orvanta {

class PrescriptionWorkspaceState;
class ScribeSectionInserter;

class PrescriptionAiHandoff
{
public:
    static inline const QString kAiInserted = QStringLiteral("✓ AI analysis inserted into examination section");

    struct Deps
    {
        PrescriptionWorkspaceState &state;
        const ScribeSectionInserter &inserter;
        ScrivetChat *chat = nullptr;
        AiToolsLauncher *aiTools = nullptr;
        ScribeLauncher *scribe = nullptr;
        // Null: heard medications are not added.
        const ScribeMedicineResolver *medicines = nullptr;
        // A transient message: text, "#RRGGBB", milliseconds. May be empty.
        std::function<void(QString, QString, int)> notify;
    };

    explicit PrescriptionAiHandoff(Deps deps);
    ~PrescriptionAiHandoff();
    PrescriptionAiHandoff(const PrescriptionAiHandoff &) = delete;
    PrescriptionAiHandoff &operator=(const PrescriptionAiHandoff &) = delete;

    QCoro::Task<void> openChat(std::optional<QString> sessionId = std::nullopt);
    QCoro::Task<void> openAiTools();
    QCoro::Task<void> openScribe();

    // Bound to this hand-off and the patient now open (see above).
    ChatRxInsertCallbacks chatCallbacks();
    ScribeCallbacks scribeCallbacks();
    std::function<bool(QVariantMap)> aiToolsCallback();
    std::function<void(QString)> clinicalToolCallback();

    // None without a patient name.
    std::optional<ScrivetLiveContext> liveContext() const;
    // "name", "age", "gender", "patient_id", "internal_patient_id", "weight", "height",
    // "blood_pressure", "symptoms".
    QVariantMap aiToolsPatientData() const;

    // The inserts themselves, unguarded.
    void insertChatAdvice(const QStringList &lines);
    void insertChatInvestigations(const QStringList &lines);
    // False (nothing changed, the dialog stays) for an empty report.
    bool insertAiToolsReport(const QVariantMap &result);
    void insertClinicalToolResult(const QString &text);
    void insertScribeSection(const QString &section, const QString &text);
    void insertScribeFields(const QList<ScribeField> &fields);
    void insertScribeMedications(const QList<ScribeMedicationInsert> &inserts);
    void insertScribeMedicine(const Medicine &medicine);

    // Who the workspace holds: ids and name.
    static QString patientKey(const PrescriptionWorkspaceState &state);

private:
    struct Binding;
    // Runs `insert` only while this hand-off lives and holds the patient it was bound to.
    template<typename... Args>
    std::function<void(Args...)> _guarded(std::type_identity_t<std::function<void(Args...)>> insert);
    void _say(const QString &text, const QString &colour, int ms) const;
    // Writes the clinical data an inserter changed; the examination through its own rules.
    void _write(const ClinicalData &data, const QString &sectionKey);

    Deps _deps;
    std::shared_ptr<Binding> _binding;
};

} // namespace orvanta
