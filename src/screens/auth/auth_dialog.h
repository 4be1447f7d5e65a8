#pragma once
// Base of the sign-in dialogs: a modal dialog that closes with a sign-in result map or with
// none, and that a caller can await without a nested event loop.

#ifndef Q_MOC_RUN
#include "hoardex/util/completion.h"
#endif

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QJsonObject>
#include <QPointer>

#include <optional>

namespace orvanta {

class AuthDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AuthDialog(QWidget *parent = nullptr);
    ~AuthDialog() override;

    // The map the dialog closed with; none while open and after every other way of closing.
    std::optional<QJsonObject> loginResult() const { return _result; }
    bool isClosed() const { return _closedOnce; }
    // Completes when the dialog closes (or is destroyed unclosed).
    hoardex::Completion closed() const { return _closed; }

    // Opens `dialog` (window-modal over its parent), waits until it closes and returns its
    // result; the dialog is deleted afterwards. None when it closed without one or died with
    // its parent.
    static QCoro::Task<std::optional<QJsonObject>> run(AuthDialog *dialog);
    // Opens `dialog` and waits until it closes; true when it closed normally and still exists
    // (the caller reads it and deletes it), false when it died with its parent.
    static QCoro::Task<bool> openAndWait(AuthDialog *dialog);

    void done(int r) override;

protected:
    // Closes with `result` (accepted).
    void finishWith(const QJsonObject &result);
    // Runs once, on the first close of any kind, before the dialog hides: stop timers and
    // cancel requests here.
    virtual void onClosing() {}
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Every change of view resizes the dialog; it stays centred over the window it belongs to.
    void centreOverWindow();

    std::optional<QJsonObject> _result;
    hoardex::Completion _closed;
    bool _closedOnce = false;
    bool _dying = false;
};

} // namespace orvanta
