#include "services/prescription/medicine_alert_coordinator.h"

namespace orvanta {

MedicineAlertCoordinator::MedicineAlertCoordinator(Deps deps, QList<PrescriptionAlertSection> initial, QObject *parent)
    : QObject(parent), _deps(std::move(deps)), _shown(initial), _latest(std::move(initial))
{
    _debounce.setSingleShot(true);
    _debounce.setInterval(_deps.debounce);
    connect(&_debounce, &QTimer::timeout, this, [this] {
        _shown = _latest;
        Q_EMIT changed();
    });
    if (_deps.agent) {
        connect(_deps.agent, &VantrelAgent::patientAlert, this, [this](const QString &id) {
            if (id == _deps.patientId)
                Q_EMIT changed();
        });
        connect(_deps.agent, &VantrelAgent::statusChanged, this, [this](const QString &status) {
            _status = status;
            Q_EMIT changed();
        });
    }
}

void MedicineAlertCoordinator::setSections(QList<PrescriptionAlertSection> sections)
{
    if (sameIdsAndCounts(sections, _latest))
        return;
    _latest = std::move(sections);
    _debounce.start();
}

PrescriptionAlertSection MedicineAlertCoordinator::aiSection(const std::optional<AgentPreparation> &preparation)
{
    return {kAiSectionId, QStringLiteral("AI Suggestions"),       0xFFC62828,
            0xFFFEE2E2,   preparation ? preparation->total() : 0, false};
}

QList<PrescriptionAlertSection> MedicineAlertCoordinator::sections() const
{
    QList<PrescriptionAlertSection> all = _shown;
    all.append(aiSection(_deps.agent ? _deps.agent->bestCacheForPatient(_deps.patientId) : std::nullopt));
    return all;
}

QCoro::Task<void> MedicineAlertCoordinator::prepare()
{
    if (_preparing || !_deps.agent)
        co_return;
    QPointer<MedicineAlertCoordinator> self(this);
    QPointer<VantrelAgent> agent(_deps.agent);
    const QString patientId = _deps.patientId;
    _preparing = true;
    Q_EMIT changed();
    auto resolving = agent->resolvePrepDateForPatient(patientId);
    const QDate date = co_await resolving;
    if (self && agent) {
        auto preparing
            = agent->prepareForPatient(patientId, date, _deps.complaints ? _deps.complaints() : QStringList(),
                                       _deps.diagnoses ? _deps.diagnoses() : QStringList());
        co_await preparing;
    }
    if (!self)
        co_return;
    _preparing = false;
    Q_EMIT changed();
}

} // namespace orvanta
