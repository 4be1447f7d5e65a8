#include "services/prescription/save_and_print_flow.h"

#include "services/prescription/prescription_workspace_state.h"

#include <QDebug>

#include <stdexcept>

namespace orvanta {

SaveAndPrintFlow::SaveAndPrintFlow(Deps deps) : _deps(std::move(deps)) {}

QString SaveAndPrintFlow::maskPhone(const QString &phone)
{
    QString digits;
    for (const QChar c : phone)
        if (c.isDigit())
            digits.append(c);
    if (digits.size() < 4)
        return QStringLiteral("****");
    return QString(digits.size() - 4, QLatin1Char('*')) + digits.right(4);
}

bool SaveAndPrintFlow::isIncomplete(const QString &name, const QString &patientId)
{
    return name.trimmed().isEmpty() || patientId.trimmed().isEmpty();
}

QString SaveAndPrintFlow::_identityKey(const PrescriptionWorkspaceState &state)
{
    const auto &p = state.patientInfo();
    return QStringList{p.name(),      p.age(),
                       p.patientId(), p.phone().value_or(QString()),
                       p.gender(),    p.internalPatientId().value_or(QString())}
        .join(QChar(0x1F));
}

QCoro::Task<bool> SaveAndPrintFlow::_confirmIdentity(QPointer<PrescriptionWorkspaceState> state)
{
    const QString key = _identityKey(*state);
    if (state->identityConfirmed() && key == _confirmedKey)
        co_return true;
    const auto &p = state->patientInfo();
    auto asking = _deps.confirmIdentity({p.name(), p.age(), p.patientId(), p.phone().value_or(QString())});
    const bool confirmed = co_await asking;
    if (!confirmed || !state)
        co_return false;
    _confirmedKey = key;
    state->setIdentityConfirmed(true);
    co_return true;
}

QCoro::Task<PrescriptionSaveService::Outcome> SaveAndPrintFlow::save(QPointer<PrescriptionWorkspaceState> state)
{
    if (!state)
        co_return PrescriptionSaveService::Outcome{};
    auto confirming = _confirmIdentity(state);
    if (!co_await confirming)
        co_return PrescriptionSaveService::Outcome{};
    auto saving = _deps.save(state, {});
    auto outcome = co_await saving;
    if (outcome.stored && state && _deps.saved)
        _deps.saved();
    co_return outcome;
}

QCoro::Task<SaveAndPrintFlow::PrintResult> SaveAndPrintFlow::saveAndPrint(QPointer<PrescriptionWorkspaceState> state)
{
    if (!state)
        co_return PrintResult{};
    auto confirming = _confirmIdentity(state);
    if (!co_await confirming)
        co_return PrintResult{};
    auto saving = _deps.save(state, {.showMessages = true, .waitForSync = true, .syncLimit = _deps.syncLimit});
    const auto outcome = co_await saving;
    if (!state)
        co_return PrintResult{};
    if (!outcome.stored) {
        qInfo().noquote() << "SaveAndPrintFlow.saveAndPrint: not stored, nothing printed";
        co_return PrintResult{.message = outcome.message};
    }
    if (_deps.saved)
        _deps.saved();
    PrintResult result;
    if (!outcome.uploaded) {
        result.message = outcome.syncTimedOut ? kSlowUpload.arg((_deps.syncLimit.count() + 999) / 1000) : kOffline;
        if (_deps.notify)
            _deps.notify({result.message, QStringLiteral("#D97706"), 4000});
    }
    try {
        result.values = prescription_print_values::forPrint(*state, _deps.printInputs());
        auto showing = _deps.showPreview(*result.values);
        co_await showing;
        result.printed = true;
    } catch (const std::exception &e) {
        qWarning().noquote() << "SaveAndPrintFlow.saveAndPrint: preview failed" << *outcome.recordId;
        result.message = kPreviewErrorPrefix + QString::fromUtf8(e.what());
        if (_deps.notify)
            _deps.notify({result.message, QStringLiteral("primary"), 3000});
    }
    co_return result;
}

QCoro::Task<void> SaveAndPrintFlow::share(QPointer<PrescriptionWorkspaceState> state)
{
    if (!state)
        co_return;
    const PrintValueInputs inputs = _deps.printInputs();
    const auto &p = state->patientInfo();
    ShareRequest request{p.name(),
                         p.phone().value_or(QString()),
                         inputs.doctorName && !inputs.doctorName->isEmpty() ? *inputs.doctorName
                                                                            : QStringLiteral("Doctor"),
                         {}};
    request.makePdf = [state, inputs, makePdf = _deps.makePdf] {
        if (!state)
            throw std::runtime_error("The prescription was closed");
        return makePdf(prescription_print_values::forShare(*state, inputs));
    };
    auto sharing = _deps.openShare(std::move(request));
    co_await sharing;
}

} // namespace orvanta
