#include "auth_ui_fixture.h"

#include "screens/auth/max_sessions_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QTest>

using namespace orvanta;
using namespace orvanta::test;

namespace {

const QString kPassword = QStringLiteral("correct horse");

QJsonObject session(int id, const QJsonValue &device, const QJsonValue &lastUsed = QJsonValue::Undefined)
{
    QJsonObject s{{QStringLiteral("id"), id}};
    if (!device.isUndefined())
        s.insert(QStringLiteral("device"), device);
    if (!lastUsed.isUndefined())
        s.insert(QStringLiteral("last_used"), lastUsed);
    return s;
}

class MaxSessionsDialogTest : public AuthUiFixture
{
protected:
    MaxSessionsDialog *openDialog(const QJsonArray &sessions)
    {
        dialog = new MaxSessionsDialog(sessionService, sessions, QStringLiteral("dr.rahman@example.com"), kPassword,
                                       &host);
        result = std::make_shared<std::optional<std::optional<QJsonObject>>>();
        collect(AuthDialog::run(dialog), result);
        processEvents();
        return dialog;
    }
    static QCoro::Task<void> collect(QCoro::Task<std::optional<QJsonObject>> task,
                                     std::shared_ptr<std::optional<std::optional<QJsonObject>>> out)
    {
        auto r = co_await task;
        *out = r;
    }
    template<typename T>
    T *find(const QString &name)
    {
        return dialog->findChild<T *>(name);
    }
    QPushButton *deleteButton() { return find<QPushButton>(QStringLiteral("maxSessionsDeleteButton")); }

    QPointer<MaxSessionsDialog> dialog;
    std::shared_ptr<std::optional<std::optional<QJsonObject>>> result;
};

TEST(MaxSessionsDeviceIcon, FirstMatchingNameWins)
{
    const QList<QPair<QString, QString>> cases{
        {"Pixel phone", "smartphone"}, {"Mobile Safari", "smartphone"}, {"iPad Air", "tablet"},
        {"Galaxy Tablet", "tablet"},   {"Windows Desktop", "computer"}, {"Chrome on Windows", "computer"},
        {"Firefox", "computer"},       {"", "devices"},                 {"Smart TV", "devices"},
        {"Phone tablet", "smartphone"}};
    for (const auto &[device, icon] : cases)
        EXPECT_EQ(MaxSessionsDialog::deviceIcon(device), icon) << device.toStdString();
}

TEST_F(MaxSessionsDialogTest, SelectionEnablesDeleteAndCountsInTickOrder)
{
    openDialog(QJsonArray{session(7, QStringLiteral("Chrome on Windows"), QStringLiteral("2026-12-16 10:00")),
                          session(9, QJsonValue::Undefined), session(11, QStringLiteral("iPad Air"))});
    EXPECT_FALSE(deleteButton()->isEnabled());
    EXPECT_EQ(find<QLabel>(QStringLiteral("maxSessionsCount"))->text(), QStringLiteral("0 session(s) selected"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("maxSessionTitle_9"))->text(), QStringLiteral("Unknown Device"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("maxSessionIcon_9"))->text(), QStringLiteral("devices"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("maxSessionSubtitle_9"))->text(), QStringLiteral("Last used: "));
    EXPECT_EQ(find<QLabel>(QStringLiteral("maxSessionSubtitle_7"))->text(), QStringLiteral("Last used: 2026-12-16 10:00"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("maxSessionIcon_11"))->text(), QStringLiteral("tablet"));

    find<QCheckBox>(QStringLiteral("maxSessionCheck_11"))->click();
    EXPECT_TRUE(deleteButton()->isEnabled());
    EXPECT_EQ(find<QLabel>(QStringLiteral("maxSessionsCount"))->text(), QStringLiteral("1 session(s) selected"));
    // A click anywhere on the card ticks it too.
    QTest::mouseClick(find<QFrame>(QStringLiteral("maxSessionCard_7")), Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(dialog->selectedSessions(), (QList<int>{11, 7}));
    find<QCheckBox>(QStringLiteral("maxSessionCheck_11"))->click();
    EXPECT_EQ(dialog->selectedSessions(), (QList<int>{7}));
    grab(dialog, QStringLiteral("max_sessions_dialog"));
}

TEST_F(MaxSessionsDialogTest, EmptyListShowsOnlyTheSupportText)
{
    openDialog(QJsonArray{});
    EXPECT_EQ(find<QLabel>(QStringLiteral("maxSessionsEmptyText"))->text(),
              QStringLiteral("No session information available. Please contact support."));
    EXPECT_EQ(find<QWidget>(QStringLiteral("maxSessionsList")), nullptr);
    EXPECT_FALSE(deleteButton()->isEnabled());
}

TEST_F(MaxSessionsDialogTest, DeletesTheTickedSessionsAndClosesWithTheSignInReply)
{
    const int other = backend.state<FakeSessionsState>().addOther(QStringLiteral("Pixel phone"));
    openDialog(QJsonArray{session(7, QStringLiteral("Clinic PC")), session(other, QStringLiteral("Pixel phone"))});
    find<QCheckBox>(QStringLiteral("maxSessionCheck_%1").arg(other))->click();
    find<QCheckBox>(QStringLiteral("maxSessionCheck_7"))->click();
    QTest::mouseClick(deleteButton(), Qt::LeftButton);
    // While the request runs nothing reacts.
    EXPECT_TRUE(dialog->isDeleting());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("maxSessionsCancelButton"))->isEnabled());
    EXPECT_FALSE(find<QCheckBox>(QStringLiteral("maxSessionCheck_7"))->isEnabled());
    dialog->reject();
    EXPECT_FALSE(dialog->isClosed());

    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    ASSERT_TRUE(result->value());
    const QJsonObject reply = *result->value();
    EXPECT_TRUE(reply.value(QStringLiteral("success")).toBool());
    EXPECT_EQ(reply.value(QStringLiteral("token")).toString(), backend.validToken());
    EXPECT_EQ(reply.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toInt(), 42);
    QJsonArray sent;
    for (const FakeRequest &r : backend.requests())
        if (r.path == QStringLiteral("/api/mobile/auth/delete-sessions-and-login"))
            sent = r.json().value(QStringLiteral("session_ids")).toArray();
    EXPECT_EQ(sent, (QJsonArray{other, 7})); // in tick order
    EXPECT_FALSE(LogCapture::text().contains(kPassword));
}

TEST_F(MaxSessionsDialogTest, RefusalKeepsTheSelectionAndShowsTheMessageUntilTheNextTick)
{
    backend.failNext("POST", QStringLiteral("/api/mobile/auth/delete-sessions-and-login"),
                     FakeFailure::withStatus(422, R"({"success":false,"code":"INVALID","message":"Session 7 is gone"})"));
    openDialog(QJsonArray{session(7, QStringLiteral("Clinic PC")), session(8, QStringLiteral("Laptop"))});
    find<QCheckBox>(QStringLiteral("maxSessionCheck_7"))->click();
    QTest::mouseClick(deleteButton(), Qt::LeftButton);
    auto *box = find<QFrame>(QStringLiteral("maxSessionsErrorBox"));
    ASSERT_TRUE(waitUntil([&] { return box->isVisible(); }));
    EXPECT_EQ(find<QLabel>(QStringLiteral("maxSessionsErrorText"))->text(), QStringLiteral("Session 7 is gone"));
    EXPECT_EQ(dialog->selectedSessions(), QList<int>{7});
    EXPECT_TRUE(deleteButton()->isEnabled());
    EXPECT_FALSE(result->has_value());
    grab(dialog, QStringLiteral("max_sessions_dialog_error"));
    find<QCheckBox>(QStringLiteral("maxSessionCheck_8"))->click();
    EXPECT_FALSE(box->isVisible());
}

TEST_F(MaxSessionsDialogTest, PasswordIsHeldOnlyWhileOpenAndCancelGivesNoResult)
{
    openDialog(QJsonArray{session(7, QStringLiteral("Clinic PC"))});
    EXPECT_TRUE(dialog->holdsPassword());
    QPointer<MaxSessionsDialog> watched = dialog;
    QTest::mouseClick(find<QPushButton>(QStringLiteral("maxSessionsCancelButton")), Qt::LeftButton);
    ASSERT_TRUE(result->has_value());
    EXPECT_FALSE(result->value());
    // Wiped at the close itself, before the (deferred) deletion of the dialog.
    ASSERT_TRUE(watched);
    EXPECT_FALSE(watched->holdsPassword());
    EXPECT_FALSE(LogCapture::text().contains(kPassword));
}

} // namespace
