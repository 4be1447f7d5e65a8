#include "widgets/prescription/unsaved_prescription_dialog.h"

#include "widgets/common/unified_dialog.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QPushButton>
#include <QVariant>

namespace orvanta {

namespace {

const QColor kAccent = QColor::fromRgb(0xFF1565C0);

QList<QWidget *> actions()
{
    auto *cancel = UnifiedProDialog::secondaryButton({});
    cancel->setObjectName(QStringLiteral("unsavedCancelButton"));
    QObject::connect(cancel, &QPushButton::clicked, cancel,
                     [cancel] { UnifiedProDialog::closeFrom(cancel, int(UnsavedPrescriptionAction::cancel)); });
    auto *leave = new QPushButton(QStringLiteral("Leave"));
    leave->setObjectName(QStringLiteral("unsavedLeaveButton"));
    leave->setCursor(Qt::PointingHandCursor);
    leave->setMinimumHeight(44);
    leave->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: #DC2626; border: 1px solid #FCA5A5; "
                                        "border-radius: 8px; font-size: 14px; font-weight: 600; padding: 0 12px; }"
                                        "QPushButton:hover { background: rgba(220,38,38,0.07); }"));
    QObject::connect(leave, &QPushButton::clicked, leave,
                     [leave] { UnifiedProDialog::closeFrom(leave, int(UnsavedPrescriptionAction::leave)); });
    // "&&": a single ampersand would mark a shortcut letter and vanish.
    QPushButton *save = UnifiedProDialog::primaryButton(kAccent, QStringLiteral("Save && Continue"), {});
    save->setObjectName(QStringLiteral("unsavedSaveButton"));
    QObject::connect(save, &QPushButton::clicked, save,
                     [save] { UnifiedProDialog::closeFrom(save, int(UnsavedPrescriptionAction::save)); });
    return {cancel, leave, save};
}

} // namespace

UnsavedPrescriptionAction UnsavedPrescriptionDialog::actionOf(const QVariant &result)
{
    bool ok = false;
    const int v = result.toInt(&ok);
    if (!ok || !result.isValid())
        return UnsavedPrescriptionAction::cancel;
    switch (v) {
    case int(UnsavedPrescriptionAction::leave):
        return UnsavedPrescriptionAction::leave;
    case int(UnsavedPrescriptionAction::save):
        return UnsavedPrescriptionAction::save;
    default:
        return UnsavedPrescriptionAction::cancel;
    }
}

UnifiedProDialog *UnsavedPrescriptionDialog::open(QWidget *context)
{
    auto *d = UnifiedProDialog::open(
        actions(),
        UnifiedProDialog::textContent(QStringLiteral("You have edits in this prescription that haven’t been saved yet. "
                                                     "Save them now or leave without saving.")),
        context, kAccent, QStringLiteral("Unsaved changes"), QStringLiteral("edit_note"));
    d->setObjectName(QStringLiteral("unsavedPrescriptionDialog"));
    return d;
}

QCoro::Task<UnsavedPrescriptionAction> UnsavedPrescriptionDialog::show(QWidget *context)
{
    QPointer<UnifiedProDialog> dialog = open(context);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    auto closed = qCoro(dialog.data(), &UnifiedProDialog::closedWith);
    const QVariant result = co_await closed;
    if (dialog)
        dialog->deleteLater();
    co_return actionOf(result);
}

} // namespace orvanta
