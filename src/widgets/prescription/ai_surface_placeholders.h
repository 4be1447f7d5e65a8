#pragma once
// The AI surfaces the workspace hands its prescription to (chat assistant, AI tools, scribe)
// while they are not built: each opening shows the main window's placeholder for that surface
// in a dialog over the workspace, so that a finished job or a rail tap visibly lands somewhere.
// Nothing comes back from them; the callbacks they are given are dropped.

#include "services/agent/scribe_launcher.h"
#include "services/ai/ai_tools_launcher.h"
#include "services/ai/scrivet_chat.h"

#include <QPointer>
#include <QWidget>

namespace orvanta {

class AiSurfacePlaceholders : public ScrivetChat, public AiToolsLauncher, public ScribeLauncher
{
public:
    // The dialogs open over `context`'s window; nothing opens once it is gone.
    explicit AiSurfacePlaceholders(QWidget *context);

    QCoro::Task<void> show(ScrivetChatRequest request) override;
    QCoro::Task<void> open(QVariantMap patientData, std::function<bool(QVariantMap)> onResult) override;
    QCoro::Task<void> open(ScribeRequest request) override;

private:
    void _showPlaceholder(const QString &title) const;

    QPointer<QWidget> _context;
};

} // namespace orvanta
