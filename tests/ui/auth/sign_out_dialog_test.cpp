#include "auth_ui_fixture.h"

#include "screens/auth/sign_out_dialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class SignOutDialogTest : public AuthUiFixture
{
protected:
    void SetUp() override
    {
        AuthUiFixture::SetUp();
        ASSERT_TRUE(run(auth->login(QStringLiteral("dr.rahman@example.com"), QStringLiteral("correct horse"))));
    }
    // Starts the sign-out as the dashboard does; the outcome lands in `outcome`.
    void startSignOut()
    {
        outcome = std::make_shared<std::optional<bool>>();
        collect(AuthNavigation::signOut(*auth, &host, [this]() -> QCoro::Task<void> {
                    ++syncs;
                    pending = afterSync;
                    co_return;
                }),
                outcome);
    }
    static QCoro::Task<void> collect(QCoro::Task<bool> task, std::shared_ptr<std::optional<bool>> out)
    {
        const bool r = co_await task;
        *out = r;
    }
    SignOutDialog *dialog() { return visible<SignOutDialog>(); }
    void click(SignOutDialog *d, const QString &name) { QTest::mouseClick(d->findChild<QPushButton *>(name), Qt::LeftButton); }

    std::shared_ptr<std::optional<bool>> outcome;
    PendingUploads afterSync;
    int syncs = 0;
};

TEST(SignOutPendingText, NamesOnlyWhatIsWaiting)
{
    struct Case
    {
        PendingUploads pending;
        QString text;
    };
    const QList<Case> cases{
        {{3, 1, 2, false}, "3 prescriptions, 1 patient and 2 investigation results have not been uploaded yet."},
        {{1, 0, 0, false}, "1 prescription has not been uploaded yet."},
        {{0, 2, 1, false}, "2 patients and 1 investigation result have not been uploaded yet."},
        {{0, 0, 0, true}, "Some of your work may not have been uploaded yet."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SignOutDialog::pendingText(c.pending), c.text);
}

TEST_F(SignOutDialogTest, NothingWaitingSignsOutWithoutAsking)
{
    startSignOut();
    ASSERT_TRUE(waitUntil([&] { return outcome->has_value(); }));
    EXPECT_TRUE(outcome->value());
    EXPECT_EQ(host.findChild<SignOutDialog *>(), nullptr);
    EXPECT_FALSE(auth->user());
    EXPECT_EQ(clears, 1);
}

TEST_F(SignOutDialogTest, KeepSignsOutWithoutClearingTheWork)
{
    pending = PendingUploads{2, 1, 0, false};
    startSignOut();
    SignOutDialog *d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("signOutPendingText"))->text(),
              QStringLiteral("2 prescriptions and 1 patient have not been uploaded yet."));
    grab(d, QStringLiteral("sign_out_dialog"));
    click(d, QStringLiteral("signOutKeepButton"));
    ASSERT_TRUE(waitUntil([&] { return outcome->has_value(); }));
    EXPECT_TRUE(outcome->value());
    EXPECT_FALSE(auth->user());
    EXPECT_EQ(clears, 0);
}

TEST_F(SignOutDialogTest, DiscardNeedsTheExplicitTick)
{
    pending = PendingUploads{1, 0, 0, false};
    startSignOut();
    SignOutDialog *d = dialog();
    ASSERT_NE(d, nullptr);
    auto *discard = d->findChild<QPushButton *>(QStringLiteral("signOutDiscardButton"));
    EXPECT_FALSE(discard->isEnabled());
    d->findChild<QCheckBox *>(QStringLiteral("signOutDiscardConfirm"))->click();
    ASSERT_TRUE(discard->isEnabled());
    click(d, QStringLiteral("signOutDiscardButton"));
    ASSERT_TRUE(waitUntil([&] { return outcome->has_value(); }));
    EXPECT_TRUE(outcome->value());
    EXPECT_FALSE(auth->user());
    EXPECT_EQ(clears, 1);
}

TEST_F(SignOutDialogTest, SyncFirstThatUploadsEverythingSignsOut)
{
    pending = PendingUploads{0, 0, 3, false};
    afterSync = PendingUploads{};
    startSignOut();
    SignOutDialog *d = dialog();
    ASSERT_NE(d, nullptr);
    click(d, QStringLiteral("signOutSyncButton"));
    ASSERT_TRUE(waitUntil([&] { return outcome->has_value(); }));
    EXPECT_EQ(syncs, 1);
    EXPECT_TRUE(outcome->value());
    EXPECT_FALSE(auth->user());
}

TEST_F(SignOutDialogTest, SyncThatLeavesWorkShowsTheNewCountsAndCancelStaysSignedIn)
{
    pending = PendingUploads{4, 0, 0, false};
    afterSync = PendingUploads{1, 0, 0, false};
    startSignOut();
    SignOutDialog *d = dialog();
    ASSERT_NE(d, nullptr);
    click(d, QStringLiteral("signOutSyncButton"));
    auto *status = d->findChild<QLabel *>(QStringLiteral("signOutSyncStatus"));
    ASSERT_TRUE(waitUntil([&] { return status->isVisible(); }));
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("signOutPendingText"))->text(),
              QStringLiteral("1 prescription has not been uploaded yet."));
    click(d, QStringLiteral("signOutCancelButton"));
    ASSERT_TRUE(waitUntil([&] { return outcome->has_value(); }));
    EXPECT_FALSE(outcome->value());
    EXPECT_TRUE(auth->user());
    EXPECT_EQ(clears, 0);
}

} // namespace
