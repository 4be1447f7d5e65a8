#pragma once
// "Maximum Sessions Reached": the doctor ticks sessions of the account to end; the dialog asks
// the backend to delete them and sign in in one request, and closes with the sign-in reply
// ("success" true, "user", "token", ...). Cancel closes with no result.
//
// The password lives in this dialog only while it is open: it is wiped when the dialog closes
// and it is never written to the log.
//
// Object names: "maxSessionsDialog", "maxSessionsErrorBox", "maxSessionsErrorText",
// "maxSessionsList", "maxSessionsEmptyText", "maxSessionsCount", "maxSessionsCancelButton",
// "maxSessionsDeleteButton"; per session "maxSessionCard_<id>" holding "maxSessionCheck_<id>",
// "maxSessionTitle_<id>", "maxSessionSubtitle_<id>", "maxSessionIcon_<id>".

#include "screens/auth/auth_dialog.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

namespace orvanta {

class AuthV2Service;
namespace authui {
class BusySpinner;
struct AuthLook;
}

class MaxSessionsDialog : public AuthDialog
{
    Q_OBJECT
public:
    // `service` ends the picked sessions and signs in. `sessions`: maps with "id" (whole
    // number), "device" and "last_used" (texts, optional).
    MaxSessionsDialog(std::shared_ptr<AuthV2Service> service, QJsonArray sessions, QString login, QString password,
                      QWidget *parent = nullptr);
    ~MaxSessionsDialog() override;

    // Material glyph of a device name: "smartphone", "tablet", "computer" or "devices".
    static QString deviceIcon(const QString &device);

    QList<int> selectedSessions() const { return _selected; }
    bool isDeleting() const { return _deleting; }
    // Whether the password is still held (false once the dialog has closed).
    bool holdsPassword() const { return !_password.isEmpty(); }

public Q_SLOTS:
    void reject() override;

protected:
    void onClosing() override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> _deleteSessionsAndLogin();
    void toggle(int id, bool checked);
    void setError(const QString &message);
    void refresh();
    void wipePassword();

    // Shared so that a request outlives a dialog destroyed under it.
    std::shared_ptr<AuthV2Service> _service;
    QString _login;
    QString _password;
    const authui::AuthLook *_look;
    QList<int> _selected;
    bool _deleting = false;

    QScrollArea *_list = nullptr;
    QFrame *_errorBox = nullptr;
    QLabel *_errorText = nullptr;
    QLabel *_count = nullptr;
    QPushButton *_cancel = nullptr;
    QPushButton *_delete = nullptr;
    authui::BusySpinner *_deleteSpinner = nullptr;
    QMap<int, QCheckBox *> _checks;
    QMap<int, QFrame *> _cards;
};

} // namespace orvanta
