#include "screens/auth/auth_dialog.h"

#include <QResizeEvent>
#include <QShowEvent>

namespace orvanta {

AuthDialog::AuthDialog(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    // A click outside never closes these dialogs; only their own buttons (and Escape, where
    // a dialog allows it) do.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

AuthDialog::~AuthDialog()
{
    // A dialog destroyed with its parent before it closed still releases its waiter, which
    // must not touch it: its QPointer is cleared only later, in ~QObject.
    _dying = true;
    _closed.complete();
}

void AuthDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOverWindow();
}

void AuthDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    centreOverWindow();
}

void AuthDialog::centreOverWindow()
{
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner || !isWindow() || !isVisible())
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    move(frame.topLeft());
}

void AuthDialog::finishWith(const QJsonObject &result)
{
    if (_closedOnce)
        return;
    _result = result;
    accept();
}

void AuthDialog::done(int r)
{
    if (!_closedOnce) {
        _closedOnce = true;
        onClosing();
    }
    QDialog::done(r);
    _closed.complete();
}

QCoro::Task<bool> AuthDialog::openAndWait(AuthDialog *dialog)
{
    QPointer<AuthDialog> guard(dialog);
    const hoardex::Completion closed = dialog->closed();
    dialog->open();
    co_await closed.done();
    co_return guard && !guard->_dying;
}

QCoro::Task<std::optional<QJsonObject>> AuthDialog::run(AuthDialog *dialog)
{
    QPointer<AuthDialog> guard(dialog);
    auto wait = openAndWait(dialog);
    const bool alive = co_await wait;
    std::optional<QJsonObject> result;
    if (alive) {
        result = guard->loginResult();
        guard->deleteLater();
    }
    co_return result;
}

} // namespace orvanta
