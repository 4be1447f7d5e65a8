#include "services/prescription/prescription_draft_keeper.h"

#include "services/database/database_links.h"
#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_workspace_state.h"

#include <QDateTime>
#include <QTimer>

namespace orvanta {

PrescriptionDraftKeeper::PrescriptionDraftKeeper(Deps deps, PrescriptionWorkspaceState *state)
    : QObject(state), _deps(std::move(deps)), _state(state), _timer(new QTimer(this))
{
    Q_ASSERT_X(_deps.drafts && _deps.offerRestore, "PrescriptionDraftKeeper", "a dependency is missing");
    _timer->setInterval(_deps.interval);
    connect(_timer, &QTimer::timeout, this, [this] {
        database_detail::startLogged(autoSaveNow(), QStringLiteral("PrescriptionDraftKeeper.autosave:"));
    });
}

void PrescriptionDraftKeeper::startAutosave() { _timer->start(); }

QCoro::Task<void> PrescriptionDraftKeeper::autoSaveNow()
{
    if (!_state || !_state->hasMeaningfulWork())
        co_return;
    // Everything the step needs is copied before the first wait.
    DraftService *drafts = _deps.drafts;
    auto saving = drafts->saveDraft(_state->buildDraftData(), _state->draftOwnerKey());
    co_await saving;
}

std::optional<QString> PrescriptionDraftKeeper::savedAtText(const QString &stored)
{
    if (stored.isEmpty())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(stored, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return stored;
    return parsed.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QCoro::Task<bool> PrescriptionDraftKeeper::checkForDraft()
{
    QPointer<PrescriptionWorkspaceState> state = _state;
    DraftService *drafts = _deps.drafts;
    auto offer = _deps.offerRestore;
    if (!state)
        co_return false;
    {
        auto migrating = drafts->migrateLegacyDraft();
        co_await migrating;
    }
    if (!state)
        co_return false;
    const auto ownerKey = state->draftOwnerKey();
    const QString displayId = state->patientInfo().patientId();
    const auto internalId = state->patientInfo().internalPatientId();
    auto loading = drafts->loadDraftForPatient(displayId, internalId);
    const std::optional<QJsonObject> draft = co_await loading;
    if (!draft || !state)
        co_return false;
    if (!drafts->hasMeaningfulContent(*draft)) {
        auto clearing = drafts->clearDraft(ownerKey);
        co_await clearing;
        co_return false;
    }
    // Another patient's draft is never offered, and stays where it is.
    const auto draftOwner = DraftService::ownerKeyOfDraft(*draft);
    const QStringList candidates = DraftService::ownerKeyCandidates(displayId, internalId);
    if ((draftOwner && !candidates.contains(*draftOwner)) || (!draftOwner && ownerKey))
        co_return false;

    const QString name = draft->value(QStringLiteral("patientName")).toString();
    Offer o{name.isEmpty() ? std::nullopt : std::optional(name),
            savedAtText(draft->value(QStringLiteral("savedAt")).toString())};
    auto asking = offer(std::move(o));
    const bool restore = co_await asking;
    if (!state)
        co_return false;
    if (!restore) {
        auto clearing = drafts->clearDraft(ownerKey);
        co_await clearing;
        co_return false;
    }
    state->applyDraft(*draft);
    co_return true;
}

QCoro::Task<void> PrescriptionDraftKeeper::clear()
{
    if (!_state)
        co_return;
    DraftService *drafts = _deps.drafts;
    auto clearing = drafts->clearDraft(_state->draftOwnerKey());
    co_await clearing;
}

} // namespace orvanta
