#include "providers/app_state_holders.h"

#include "providers/ai_job_provider.h"

#include <QDebug>

namespace orvanta {

void AppStateHolders::created(AiJobProvider *holder)
{
    QPointer<AiJobProvider> guard(holder);
    [](QPointer<AiJobProvider> p) -> QCoro::Task<void> {
        if (!p)
            co_return;
        try {
            co_await p->restorePersistedJobs();
        } catch (const std::exception &e) {
            qWarning().noquote() << "AiJobProvider restore failed: " + QString::fromUtf8(e.what());
        }
    }(guard);
}

} // namespace orvanta
