#include "widgets/prescription/workspace_ai_job_openers.h"

#include "providers/ai_job_provider.h"
#include "services/database/store_deps.h"
#include "services/prescription/prescription_ai_handoff.h"
#include "services/prescription/workspace_panel_state.h"

namespace orvanta {

// One opener of this workspace: a type of its own, so that withdrawing can tell this
// workspace's openers from another's.
struct WorkspaceAiJobOpeners::Opener
{
    std::weak_ptr<WorkspaceAiJobOpeners *> owner;
    void (WorkspaceAiJobOpeners::*open)() = nullptr;
    void (WorkspaceAiJobOpeners::*openWith)(const QString &) = nullptr;

    void operator()() const
    {
        if (const auto self = owner.lock(); self && open)
            ((*self)->*open)();
    }
    void operator()(const QString &payload) const
    {
        if (const auto self = owner.lock(); self && openWith)
            ((*self)->*openWith)(payload);
    }
    bool ownedBy(const WorkspaceAiJobOpeners *o) const
    {
        const auto self = owner.lock();
        return self && *self == o;
    }
};

namespace {

template<typename Fn, typename Opener> void withdraw(Fn &slot, const WorkspaceAiJobOpeners *owner)
{
    // This workspace's opener goes, and one whose workspace is already gone.
    if (const Opener *mine = slot.template target<Opener>(); mine && (mine->owner.expired() || mine->ownedBy(owner)))
        slot = {};
}

} // namespace

WorkspaceAiJobOpeners::WorkspaceAiJobOpeners(Deps deps)
    : _deps(std::move(deps)), _jobs(&_deps.jobs), _self(std::make_shared<WorkspaceAiJobOpeners *>(this))
{}

WorkspaceAiJobOpeners::~WorkspaceAiJobOpeners()
{
    if (_jobs) {
        withdraw<std::function<void()>, Opener>(_jobs->openAiToolsDialog, this);
        withdraw<std::function<void()>, Opener>(_jobs->openChatFromJob, this);
        withdraw<std::function<void()>, Opener>(_jobs->openScribeFromJob, this);
        withdraw<std::function<void(const QString &)>, Opener>(_jobs->openPanelFromJob, this);
    }
    _self.reset();
}

void WorkspaceAiJobOpeners::registerOpeners()
{
    if (!_jobs)
        return;
    _jobs->openAiToolsDialog = Opener{_self, &WorkspaceAiJobOpeners::openAiTools, nullptr};
    _jobs->openChatFromJob = Opener{_self, &WorkspaceAiJobOpeners::openChatFromJob, nullptr};
    _jobs->openScribeFromJob = Opener{_self, &WorkspaceAiJobOpeners::openScribeFromJob, nullptr};
    _jobs->openPanelFromJob = Opener{_self, nullptr, &WorkspaceAiJobOpeners::openPanelFromJob};
}

void WorkspaceAiJobOpeners::openAiTools()
{
    database_detail::startLogged(_deps.handoff.openAiTools(), QStringLiteral("WorkspaceAiJobOpeners.aiTools:"));
}

void WorkspaceAiJobOpeners::openChatFromJob()
{
    const std::optional<QString> session = _jobs ? _jobs->pendingChatPayload : std::nullopt;
    // The request is taken: a later plain opening starts on the assistant's default session.
    if (_jobs)
        _jobs->clearPendingNavigation();
    database_detail::startLogged(_deps.handoff.openChat(session), QStringLiteral("WorkspaceAiJobOpeners.chat:"));
}

void WorkspaceAiJobOpeners::openScribeFromJob()
{
    if (_jobs)
        _jobs->clearPendingNavigation();
    database_detail::startLogged(_deps.handoff.openScribe(), QStringLiteral("WorkspaceAiJobOpeners.scribe:"));
}

void WorkspaceAiJobOpeners::openPanelFromJob(const QString &payload)
{
    const bool medicineDocks = _deps.medicineDocks && _deps.medicineDocks();
    _deps.panel.openForJob(payload, medicineDocks);
    if (_jobs)
        _jobs->clearPendingNavigation();
    if (!_deps.showPanel)
        return;
    if (payload != QLatin1String("medicine"))
        _deps.showPanel(payload);
    else if (medicineDocks)
        _deps.showPanel(QStringLiteral("medicines"));
}

} // namespace orvanta
