#pragma once
// The four ways a finished background AI job brings the doctor back into this workspace: the
// AI tools dialog, the chat assistant on the job's chat session, the scribe, and a section
// panel of the prescription. Registered with the application's job register once the
// workspace is first shown; on destruction only this workspace's openers are withdrawn, so a
// newer workspace's stay in place. The surfaces open through the workspace's AI hand-off.
//
// Event loop only.

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace orvanta {

class AiJobProvider;
class PrescriptionAiHandoff;
class WorkspacePanelState;

class WorkspaceAiJobOpeners
{
public:
    struct Deps
    {
        AiJobProvider &jobs;
        PrescriptionAiHandoff &handoff;
        WorkspacePanelState &panel;
        // The medicine editor docks inside the workspace (else it floats).
        std::function<bool()> medicineDocks;
        // Shows the editor the panel state now holds open ("medicines" or a section key).
        std::function<void(const QString &key)> showPanel;
    };

    explicit WorkspaceAiJobOpeners(Deps deps);
    ~WorkspaceAiJobOpeners();
    WorkspaceAiJobOpeners(const WorkspaceAiJobOpeners &) = delete;
    WorkspaceAiJobOpeners &operator=(const WorkspaceAiJobOpeners &) = delete;

    void registerOpeners();

    void openAiTools();
    // The chat session the register holds for the job being opened.
    void openChatFromJob();
    void openScribeFromJob();
    void openPanelFromJob(const QString &payload);

private:
    struct Opener;
    Deps _deps;
    QPointer<AiJobProvider> _jobs;
    // The openers hand this out weakly: once it is gone they do nothing.
    std::shared_ptr<WorkspaceAiJobOpeners *> _self;
};

} // namespace orvanta
