#include "services/prescription/prescription_preview_flow.h"

#include "services/prescription/prescription_workspace_state.h"

#include <QDebug>

namespace orvanta {

PrescriptionPreviewFlow::PrescriptionPreviewFlow(Deps deps) : _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.save && _deps.buildPdf && _deps.show, "PrescriptionPreviewFlow", "a dependency is missing");
}

QString PrescriptionPreviewFlow::fileName(const QString &patientName, const QDate &today)
{
    QString name = patientName;
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        name.replace(c, QLatin1Char('-'));
    if (name.isEmpty())
        name = QStringLiteral("Patient");
    return QStringLiteral("Prescription_%1_%2.pdf").arg(name, today.toString(QStringLiteral("yyyy-MM-dd")));
}

QCoro::Task<PrescriptionPreviewFlow::Result> PrescriptionPreviewFlow::preview(
    QPointer<PrescriptionWorkspaceState> state)
{
    // Copies: the flow's owner may go while this waits.
    auto save = _deps.save;
    auto buildPdf = _deps.buildPdf;
    auto show = _deps.show;
    const QDate today = _deps.today();
    if (!state)
        co_return Result{};
    const auto &uuid = state->savedPrescriptionUuid();
    if (!uuid || uuid->isEmpty()) {
        auto saving = save(state, {.showMessages = false, .waitForSync = true});
        const PrescriptionSaveService::Outcome outcome = co_await saving;
        if (!outcome.stored) {
            const QString why
                = outcome.message.isEmpty() ? QStringLiteral("The prescription was not saved") : outcome.message;
            qInfo().noquote() << "PrescriptionPreviewFlow.preview: stopped, not stored";
            co_return Result{.message = QStringLiteral("Failed to save for preview: ") + why};
        }
    }
    if (!state)
        co_return Result{};
    const QString name = state->patientInfo().name();
    QByteArray pdf;
    try {
        auto building = buildPdf(state);
        pdf = co_await building;
    } catch (const std::exception &e) {
        co_return Result{.message = QStringLiteral("Preview error: ") + QString::fromUtf8(e.what())};
    }
    if (!state)
        co_return Result{};
    auto showing = show(pdf, fileName(name, today));
    co_await showing;
    co_return Result{.shown = true};
}

} // namespace orvanta
