#include "services/prescription/workspace_ai_credits.h"

#include "services/ai/orvanta_ai_service.h"
#include "services/database/store_deps.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace orvanta {

WorkspaceAiCredits::WorkspaceAiCredits(Deps deps, QObject *parent)
    : QObject(parent), _deps(std::move(deps)), _timer(new QTimer(this))
{
    _timer->setInterval(_deps.interval);
    connect(_timer, &QTimer::timeout, this, [this] {
        if (_foreground)
            _refreshLogged();
    });
}

void WorkspaceAiCredits::start()
{
    _refreshLogged();
    _timer->start();
}

void WorkspaceAiCredits::setForeground(bool resumed)
{
    const bool returned = resumed && !_foreground;
    _foreground = resumed;
    if (returned)
        _refreshLogged();
}

void WorkspaceAiCredits::_refreshLogged()
{
    database_detail::startLogged(refresh(), QStringLiteral("WorkspaceAiCredits.refresh:"));
}

QCoro::Task<void> WorkspaceAiCredits::refresh()
{
    if (!_deps.ai)
        co_return;
    QPointer<WorkspaceAiCredits> self(this);
    auto asking = _deps.ai->getCredits();
    const AiCreditsResponse reply = co_await asking;
    if (!self || !reply.success)
        co_return;
    if (reply.totalAvailable != _credits) {
        _credits = reply.totalAvailable;
        Q_EMIT creditsChanged(_credits);
    }
    if (_deps.updateCredits)
        _deps.updateCredits(_credits);
}

} // namespace orvanta
