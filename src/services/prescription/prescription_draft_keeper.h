#pragma once
// Keeps the draft of one workspace: every autosave interval (30 s) the draft map is stored
// under the patient's owner key when the workspace holds meaningful work (an empty workspace
// never overwrites or deletes a stored draft); once, when the workspace opens for a patient,
// a stored draft of that same patient (or an owner-less draft while the workspace has no
// patient either) is offered for restore; declined, it is deleted.
//
// A child of its workspace state: it stops with it. Drafts are stored by DraftService in the
// doctor's encrypted box. Event loop only.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QTimer;

namespace orvanta {

class DraftService;
class PrescriptionWorkspaceState;

class PrescriptionDraftKeeper : public QObject
{
    Q_OBJECT
public:
    struct Offer
    {
        std::optional<QString> patientName;
        // "yyyy-MM-dd HH:mm" local, or the stored text when it is no date-time.
        std::optional<QString> savedAt;
    };

    struct Deps
    {
        DraftService *drafts = nullptr;
        // Shows the restore question; true: restore.
        std::function<QCoro::Task<bool>(Offer)> offerRestore;
        std::chrono::milliseconds interval = std::chrono::seconds(30);
    };

    PrescriptionDraftKeeper(Deps deps, PrescriptionWorkspaceState *state);

    void startAutosave();
    // One autosave step now.
    QCoro::Task<void> autoSaveNow();
    // The restore offer; true when a draft was applied.
    QCoro::Task<bool> checkForDraft();
    // Deletes the workspace's draft (reset, start fresh).
    QCoro::Task<void> clear();

    static std::optional<QString> savedAtText(const QString &stored);

private:
    Deps _deps;
    QPointer<PrescriptionWorkspaceState> _state;
    QTimer *_timer = nullptr;
};

} // namespace orvanta
