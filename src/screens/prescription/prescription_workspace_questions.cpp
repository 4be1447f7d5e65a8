#include "screens/prescription/prescription_workspace_questions.h"

#include "models/prescription/saved_prescription.h"
#include "widgets/common/unified_dialog.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QPushButton>
#include <QVariant>

namespace orvanta::workspace_questions {

namespace {

const QColor kAccent = QColor::fromRgb(0xFF0284C7);
const QColor kDanger = QColor::fromRgb(0xFFDC2626);

QPushButton *choice(const QString &objectName, const QColor &colour, const QString &label, int result)
{
    QPushButton *button = UnifiedProDialog::primaryButton(colour, label, {});
    button->setObjectName(objectName);
    QObject::connect(button, &QPushButton::clicked, button,
                     [button, result] { UnifiedProDialog::closeFrom(button, result); });
    return button;
}

QPushButton *cancel(const QString &objectName, const QString &label = QString())
{
    QPushButton *button = UnifiedProDialog::secondaryButton({});
    button->setObjectName(objectName);
    if (!label.isEmpty())
        button->setText(label);
    QObject::connect(button, &QPushButton::clicked, button, [button] { UnifiedProDialog::closeFrom(button, 0); });
    return button;
}

// Opens the dialog, names it, and completes with the int it closed with (0 without one).
QCoro::Task<int> ask(QWidget *context, QList<QWidget *> actions, QString text, QColor accent, QString title,
                     QString objectName)
{
    QPointer<UnifiedProDialog> dialog = UnifiedProDialog::open(actions, UnifiedProDialog::textContent(text), context,
                                                               accent, title, QStringLiteral("info"));
    dialog->setObjectName(objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    auto closed = qCoro(dialog.data(), &UnifiedProDialog::closedWith);
    const QVariant result = co_await closed;
    if (dialog)
        dialog->deleteLater();
    co_return result.isValid() ? result.toInt() : 0;
}

} // namespace

QCoro::Task<PrescriptionSaveService::SameDayChoice> askSameDay(QWidget *context,
                                                               PrescriptionSaveService::SameDayConflict conflict)
{
    using Choice = PrescriptionSaveService::SameDayChoice;
    const QString who
        = conflict.patientName.trimmed().isEmpty() ? QStringLiteral("This patient") : conflict.patientName.trimmed();
    const QString text
        = QStringLiteral("%1 already has %2 prescription(s) from today that this workspace did not open. "
                         "Update today's prescription with this one, or save this as a separate "
                         "prescription?")
              .arg(who)
              .arg(conflict.today.size());
    QList<QWidget *> actions{
        cancel(QStringLiteral("rxSameDayCancel")),
        choice(QStringLiteral("rxSameDaySeparate"), kAccent, QStringLiteral("Save as a separate prescription"), 2),
        choice(QStringLiteral("rxSameDayUpdate"), kAccent, QStringLiteral("Update today's prescription"), 1)};
    auto asking = ask(context, actions, text, kAccent, QStringLiteral("Today's prescription exists"),
                      QStringLiteral("rxSameDayDialog"));
    const int answer = co_await asking;
    co_return answer == 1 ? Choice::updateToday : answer == 2 ? Choice::saveSeparate : Choice::cancel;
}

QCoro::Task<bool> confirmCritical(QWidget *context, CriticalFindings findings)
{
    QStringList blocks;
    const auto section = [&blocks](const QString &heading, const QStringList &lines) {
        if (!lines.isEmpty())
            blocks.append(heading + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    };
    section(QStringLiteral("Contraindicated in pregnancy/lactation:"), findings.pregnancyLactation);
    section(QStringLiteral("Avoid in elderly (Beers 2023):"), findings.elderly);
    section(QStringLiteral("Contraindicated at current renal function:"), findings.renal);
    QList<QWidget *> actions{cancel(QStringLiteral("rxSafetyCancel")),
                             choice(QStringLiteral("rxSafetySaveAnyway"), kDanger, QStringLiteral("Save Anyway"), 1)};
    auto asking = ask(context, actions, blocks.join(QStringLiteral("\n\n")), kDanger,
                      QStringLiteral("⚠️ Safety Warning"), QStringLiteral("rxSafetyDialog"));
    co_return (co_await asking) == 1;
}

QCoro::Task<bool> offerRestore(QWidget *context, PrescriptionDraftKeeper::Offer offer)
{
    QString text = offer.patientName && !offer.patientName->trimmed().isEmpty()
        ? QStringLiteral("We found unsaved work for %1 from your last session. Restore it to continue, or start a "
                         "fresh prescription.")
              .arg(offer.patientName->trimmed())
        : QStringLiteral("We found unsaved work from your last session. Restore it to continue, or start a fresh "
                         "prescription.");
    if (offer.savedAt)
        text += QStringLiteral("\n\n🕒 ") + *offer.savedAt;
    QList<QWidget *> actions{cancel(QStringLiteral("rxStartFresh"), QStringLiteral("Start Fresh")),
                             choice(QStringLiteral("rxRestoreDraft"), kAccent, QStringLiteral("Restore"), 1)};
    auto asking = ask(context, actions, text, kAccent, QStringLiteral("Restore previous selection?"),
                      QStringLiteral("rxRestoreDraftDialog"));
    co_return (co_await asking) == 1;
}

QCoro::Task<bool> confirmDiscardIndoor(QWidget *context)
{
    auto asking = ask(context,
                      {cancel(QStringLiteral("rxIndoorKeep"), QStringLiteral("Stay")),
                       choice(QStringLiteral("rxIndoorDiscard"), kDanger, QStringLiteral("Discard"), 1)},
                      QStringLiteral("The indoor prescription is not saved anywhere. Leaving it discards what you "
                                     "entered."),
                      kDanger, QStringLiteral("Discard indoor prescription?"), QStringLiteral("rxIndoorDiscardDialog"));
    co_return co_await asking == 1;
}

} // namespace orvanta::workspace_questions
