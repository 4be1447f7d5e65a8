#include "screens/auth/max_sessions_dialog.h"

#include "screens/auth/auth_look.h"
#include "screens/auth/auth_widgets.h"
#include "services/auth/auth_v2_service.h"

#include <QCheckBox>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta {

namespace {

const QColor kOrange(0xF5, 0x7C, 0x00);
const QColor kRed(0xD3, 0x2F, 0x2F);

// A session card toggles its check box when clicked anywhere on it.
class SessionCard : public QFrame
{
public:
    SessionCard(QCheckBox *check, QWidget *parent) : QFrame(parent), _check(check) {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QFrame::mouseReleaseEvent(event);
        if (_check->isEnabled())
            _check->click();
    }

private:
    QCheckBox *_check;
};

} // namespace

QString MaxSessionsDialog::deviceIcon(const QString &device)
{
    const QString d = device.toLower();
    if (d.contains(QLatin1String("mobile")) || d.contains(QLatin1String("phone")))
        return QStringLiteral("smartphone");
    if (d.contains(QLatin1String("tablet")) || d.contains(QLatin1String("ipad")))
        return QStringLiteral("tablet");
    if (d.contains(QLatin1String("desktop")) || d.contains(QLatin1String("chrome")) || d.contains(QLatin1String("firefox")))
        return QStringLiteral("computer");
    return QStringLiteral("devices");
}

MaxSessionsDialog::MaxSessionsDialog(std::shared_ptr<AuthV2Service> service, QJsonArray sessions, QString login,
                                     QString password, QWidget *parent)
    : AuthDialog(parent), _service(std::move(service)), _login(std::move(login)), _password(std::move(password)),
      _look(&authui::AuthLook::at(parent))
{
    const authui::AuthLook &look = *_look;
    setObjectName(QStringLiteral("maxSessionsDialog"));
    setWindowTitle(QStringLiteral("Maximum Sessions Reached"));
    setStyleSheet(QStringLiteral("QDialog#maxSessionsDialog { background: %1; } "
                                 "QLabel { background: transparent; color: %2; }")
                      .arg(authui::css(look.card), authui::css(look.ink)));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(authui::glyphLabel(QStringLiteral("warning"), 26, kOrange, this));
    auto *title = new QLabel(QStringLiteral("Maximum Sessions Reached"), this);
    title->setObjectName(QStringLiteral("maxSessionsTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600;"));
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    auto *content = new QWidget(this);
    content->setFixedWidth(500);
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(10);
    auto *lead = new QLabel(QStringLiteral("You have reached the maximum number of active sessions."), content);
    lead->setWordWrap(true);
    lead->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 14px;"));
    body->addWidget(lead);
    auto *ask = new QLabel(QStringLiteral("Please select one or more sessions to logout from:"), content);
    ask->setWordWrap(true);
    ask->setStyleSheet(QStringLiteral("font-size: 13px;"));
    body->addWidget(ask);

    _errorBox = new QFrame(content);
    _errorBox->setObjectName(QStringLiteral("maxSessionsErrorBox"));
    _errorBox->setStyleSheet(QStringLiteral("QFrame#maxSessionsErrorBox { background: %1; border: 1px solid %2; "
                                            "border-radius: 8px; }")
                                 .arg(authui::css(look.errorBg), authui::css(look.errorBorder)));
    auto *errorRow = new QHBoxLayout(_errorBox);
    errorRow->setContentsMargins(10, 8, 10, 8);
    errorRow->addWidget(authui::glyphLabel(QStringLiteral("error_outline"), 20, kRed, _errorBox));
    _errorText = new QLabel(_errorBox);
    _errorText->setObjectName(QStringLiteral("maxSessionsErrorText"));
    _errorText->setTextFormat(Qt::PlainText);
    _errorText->setWordWrap(true);
    _errorText->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(authui::css(look.errorInk)));
    errorRow->addWidget(_errorText, 1);
    _errorBox->hide();
    body->addWidget(_errorBox);

    if (sessions.isEmpty()) {
        auto *empty = new QLabel(QStringLiteral("No session information available. Please contact support."), content);
        empty->setObjectName(QStringLiteral("maxSessionsEmptyText"));
        empty->setWordWrap(true);
        empty->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(authui::css(look.muted)));
        body->addWidget(empty);
    } else {
        auto *scroll = new QScrollArea(content);
        scroll->setObjectName(QStringLiteral("maxSessionsList"));
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setMaximumHeight(300);
        scroll->setStyleSheet(QStringLiteral("QScrollArea#maxSessionsList { border: 1px solid %1; border-radius: 8px; "
                                             "background: %2; } QScrollArea#maxSessionsList > QWidget > QWidget "
                                             "{ background: %2; }")
                                  .arg(authui::css(look.subtleBorder), authui::css(look.card)));
        auto *list = new QWidget;
        auto *rows = new QVBoxLayout(list);
        rows->setContentsMargins(6, 6, 6, 6);
        rows->setSpacing(6);
        for (const QJsonValue &value : sessions) {
            const QJsonObject s = value.toObject();
            const int id = s.value(QStringLiteral("id")).toInt();
            const QString key = QString::number(id);
            const QString device = s.value(QStringLiteral("device")).toString();
            const QString lastUsed = s.value(QStringLiteral("last_used")).toString();

            auto *check = new QCheckBox;
            check->setObjectName(QStringLiteral("maxSessionCheck_") + key);
            auto *card = new SessionCard(check, list);
            card->setObjectName(QStringLiteral("maxSessionCard_") + key);
            card->setCursor(Qt::PointingHandCursor);
            check->setParent(card);
            auto *row = new QHBoxLayout(card);
            row->setContentsMargins(10, 8, 12, 8);
            row->setSpacing(10);
            row->addWidget(check);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto *name = new QLabel(device.isEmpty() ? QStringLiteral("Unknown Device") : device, card);
            name->setObjectName(QStringLiteral("maxSessionTitle_") + key);
            name->setTextFormat(Qt::PlainText);
            name->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600;"));
            auto *sub = new QLabel(QStringLiteral("Last used: ") + lastUsed, card);
            sub->setObjectName(QStringLiteral("maxSessionSubtitle_") + key);
            sub->setTextFormat(Qt::PlainText);
            sub->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(authui::css(look.muted)));
            texts->addWidget(name);
            texts->addWidget(sub);
            row->addLayout(texts, 1);
            QLabel *icon = authui::glyphLabel(deviceIcon(device), 24, look.muted, card);
            icon->setObjectName(QStringLiteral("maxSessionIcon_") + key);
            row->addWidget(icon);
            rows->addWidget(card);
            _checks.insert(id, check);
            _cards.insert(id, card);
            connect(check, &QCheckBox::toggled, this, [this, id](bool on) { toggle(id, on); });
        }
        rows->addStretch();
        scroll->setWidget(list);
        _list = scroll;
        body->addWidget(scroll);
    }

    _count = new QLabel(content);
    _count->setObjectName(QStringLiteral("maxSessionsCount"));
    _count->setStyleSheet(
        QStringLiteral("font-style: italic; font-size: 12px; color: %1;").arg(authui::css(look.muted)));
    body->addWidget(_count);
    column->addWidget(content);

    auto *actions = new QHBoxLayout;
    actions->addStretch();
    _cancel = new QPushButton(QStringLiteral("Cancel"), this);
    _cancel->setObjectName(QStringLiteral("maxSessionsCancelButton"));
    _cancel->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none; "
                                          "padding: 8px 16px; font-weight: 600; } "
                                          "QPushButton:disabled { color: %2; }")
                               .arg(authui::css(look.inkSoft), authui::css(look.faint)));
    connect(_cancel, &QPushButton::clicked, this, [this] { reject(); });
    actions->addWidget(_cancel);
    _delete = new QPushButton(QStringLiteral("Delete && Login"), this); // "&&": a literal ampersand
    _delete->setObjectName(QStringLiteral("maxSessionsDeleteButton"));
    _delete->setMinimumWidth(140);
    _delete->setStyleSheet(QStringLiteral("QPushButton { background: #D32F2F; color: #FFFFFF; border: none; "
                                          "border-radius: 8px; padding: 9px 18px; font-weight: 600; } "
                                          "QPushButton:disabled { background: %1; }")
                               .arg(look.isDark ? authui::css(look.errorBorder) : QStringLiteral("#EF9A9A")));
    auto *faceLayout = new QHBoxLayout(_delete);
    faceLayout->setContentsMargins(0, 0, 0, 0);
    _deleteSpinner = new authui::BusySpinner(18, Qt::white, _delete);
    faceLayout->addWidget(_deleteSpinner, 0, Qt::AlignCenter);
    _deleteSpinner->hide();
    connect(_delete, &QPushButton::clicked, this, [this] { _deleteSessionsAndLogin(); });
    actions->addWidget(_delete);
    column->addLayout(actions);

    refresh();
}

void MaxSessionsDialog::showEvent(QShowEvent *event)
{
    // As tall as the cards (measured once they are styled), up to 300; more cards scroll.
    if (_list && _list->widget()) {
        _list->widget()->ensurePolished();
        _list->setMinimumHeight(std::min(300, _list->widget()->sizeHint().height() + 2 * _list->frameWidth() + 4));
    }
    AuthDialog::showEvent(event);
}

MaxSessionsDialog::~MaxSessionsDialog()
{
    wipePassword();
}

void MaxSessionsDialog::wipePassword()
{
    // Overwrite our own copy before letting it go (fill() detaches from any shared buffer).
    _password.fill(QChar(u'\0'));
    _password.clear();
    _password.squeeze();
}

void MaxSessionsDialog::onClosing()
{
    wipePassword();
}

void MaxSessionsDialog::reject()
{
    // Nothing closes the dialog while the request runs; its reply must not be lost.
    if (_deleting)
        return;
    AuthDialog::reject();
}

void MaxSessionsDialog::toggle(int id, bool checked)
{
    if (checked) {
        if (!_selected.contains(id))
            _selected.append(id);
    } else {
        _selected.removeAll(id);
    }
    _errorBox->hide();
    _errorText->clear();
    refresh();
}

void MaxSessionsDialog::setError(const QString &message)
{
    _errorText->setText(message);
    _errorBox->setVisible(!message.isEmpty());
}

void MaxSessionsDialog::refresh()
{
    _count->setText(QString::number(_selected.size()) + QStringLiteral(" session(s) selected"));
    _cancel->setEnabled(!_deleting);
    _delete->setEnabled(!_deleting && !_selected.isEmpty());
    _delete->setText(_deleting ? QString() : QStringLiteral("Delete && Login"));
    _deleteSpinner->setVisible(_deleting);
    for (auto it = _checks.begin(); it != _checks.end(); ++it) {
        it.value()->setEnabled(!_deleting);
        QFrame *card = _cards.value(it.key());
        const bool on = it.value()->isChecked();
        card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
                                .arg(card->objectName(), authui::css(on ? _look->selectedBg : _look->card),
                                     authui::css(on ? _look->selectedBorder : _look->subtleBorder)));
    }
}

QCoro::Task<void> MaxSessionsDialog::_deleteSessionsAndLogin()
{
    if (_deleting)
        co_return;
    if (_selected.isEmpty()) {
        setError(QStringLiteral("Please select at least one session to revoke"));
        co_return;
    }
    _deleting = true;
    setError(QString());
    refresh();

    QPointer<MaxSessionsDialog> self(this);
    qInfo() << "MaxSessionsDialog._deleteSessionsAndLogin: revoking" << _selected.size() << "session(s)";
    const std::shared_ptr<AuthV2Service> service = _service;
    auto request = service->deleteSessionsAndLogin(_login, _password, _selected);
    const QJsonObject reply = co_await request;
    if (!self || self->isClosed())
        co_return;
    if (reply.value(QStringLiteral("success")).toBool()) {
        finishWith(reply);
        co_return;
    }
    _deleting = false;
    const QString message = reply.value(QStringLiteral("message")).toString();
    setError(message.isEmpty() ? QStringLiteral("Failed to delete sessions and login") : message);
    refresh();
}

} // namespace orvanta
