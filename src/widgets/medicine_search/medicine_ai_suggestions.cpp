#include "widgets/medicine_search/medicine_ai_suggestions.h"

#include "providers/ai_job_provider.h"
#include "services/ai/gemini_medicine_service.h"

#include <QPointer>

namespace orvanta {

MedicineAiSuggestions::MedicineAiSuggestions(Deps deps, QObject *parent) : QObject(parent), _deps(std::move(deps)) {}

MedicineAiSuggestions::~MedicineAiSuggestions() { detachJobListener(); }

void MedicineAiSuggestions::detachJobListener()
{
    if (_jobListener)
        disconnect(_jobListener);
    _jobListener = {};
}

void MedicineAiSuggestions::hydrate()
{
    if (_deps.service && !_deps.service->currentSuggestions().isEmpty())
        _suggestions = _deps.service->currentSuggestions();
    if (!_deps.jobs || !_deps.jobs->isRunning(kJobKey))
        return;
    _loading = true;
    _jobListener = connect(_deps.jobs, &AiJobProvider::changed, this, [this] {
        if (_deps.jobs->isRunning(kJobKey))
            return;
        if (_deps.service)
            _suggestions = _deps.service->currentSuggestions();
        _loading = false;
        detachJobListener();
        Q_EMIT changed();
    });
}

QCoro::Task<void> MedicineAiSuggestions::request()
{
    if (!hasClinicalContext() || !_deps.service)
        co_return;
    const int seq = ++*_seq;
    const std::shared_ptr<int> current = _seq;
    detachJobListener();
    _loading = true;
    _error.clear();
    Q_EMIT changed();
    QPointer<AiJobProvider> jobs(_deps.jobs);
    if (jobs)
        jobs->markRunning(kJobKey, AiJobSurface::prescriptionPanel, kJobTitle, QStringLiteral("medicine"));
    QPointer<MedicineAiSuggestions> self(this);
    GeminiMedicineService *service = _deps.service;
    const AiMedicineSuggestionResult result =
        co_await service->suggestMedicines(_deps.complaints, _deps.diagnoses, _deps.examination, _deps.history);
    if (seq != *current)
        co_return;  // cancelled or replaced: its job was ended then
    if (jobs) {
        if (result.ok)
            jobs->markCompleted(kJobKey);
        else
            jobs->markFailed(kJobKey, kFailureHint);
    }
    if (!self)
        co_return;
    _loading = false;
    if (result.ok) {
        _suggestions = result.suggestions;
        if (jobs)
            jobs->acknowledge(kJobKey);
    } else {
        _error = result.error;
    }
    Q_EMIT changed();
}

void MedicineAiSuggestions::cancel()
{
    ++*_seq;
    detachJobListener();
    if (_deps.jobs && _deps.jobs->isRunning(kJobKey)) {
        _deps.jobs->markCompleted(kJobKey);
        _deps.jobs->acknowledge(kJobKey);
    }
    if (!_loading)
        return;
    _loading = false;
    Q_EMIT changed();
}

} // namespace orvanta
