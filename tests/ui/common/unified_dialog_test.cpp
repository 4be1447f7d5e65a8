#include "widgets/common/unified_dialog.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QPainter>

using namespace orvanta;
using orvanta::test::processEvents;
using orvanta::test::waitUntil;

namespace {

const QColor kRed = QColor::fromRgba(0xFFDC2626);

class UnifiedDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *page = new QLabel(QStringLiteral("Patient List — 42 of 118 patients"), &window);
        page->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        page->setStyleSheet(QStringLiteral("QLabel { background: #FAF9F6; color: #2D2D2D; font-size: 22px; padding: 24px; }"));
        window.setCentralWidget(page);
        window.resize(1280, 800);
        window.show();
        processEvents();
    }
    void TearDown() override
    {
        for (auto *d : window.findChildren<UnifiedProDialog *>())
            delete d;
    }
    // Cancel closes with false, the confirm button with true.
    QList<QWidget *> cancelConfirm()
    {
        auto *cancel = UnifiedProDialog::secondaryButton({});
        QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel] { UnifiedProDialog::closeFrom(cancel, false); });
        auto *del = UnifiedProDialog::primaryButton(kRed, QStringLiteral("Delete"), {});
        QObject::connect(del, &QPushButton::clicked, del, [del] { UnifiedProDialog::closeFrom(del, true); });
        return {cancel, del};
    }
    UnifiedProDialog *openDelete(const QString &icon = QStringLiteral("delete"))
    {
        auto *d = UnifiedProDialog::open(cancelConfirm(),
                                         UnifiedProDialog::textContent(QStringLiteral(
                                             "This suggestion will be removed from your saved list.")),
                                         &window, kRed, QStringLiteral("Delete Suggestion?"), icon);
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        waitUntil([d] { return d->isVisible(); });
        QTest::qWait(300); // the entry transition
        return d;
    }
    QMainWindow window;
};

TEST_F(UnifiedDialogTest, ShowCompletesWithTheValueOfTheActionThatClosedIt)
{
    QPointer<UnifiedProDialog> dialog;
    QTimer::singleShot(0, &window, [&] {
        dialog = window.findChild<UnifiedProDialog *>();
        ASSERT_TRUE(dialog);
        // Escape, the window close and a click on the backdrop all leave it open.
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialog->close();
        auto *barrier = dialog->barrier();
        ASSERT_TRUE(barrier);
        EXPECT_EQ(barrier->geometry(), window.rect());
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        processEvents();
        EXPECT_TRUE(dialog->isVisible());
        auto *b = dialog->findChild<QPushButton *>(QStringLiteral("unifiedProDialogPrimaryButton"));
        QTest::mouseClick(b, Qt::LeftButton);
    });
    const QVariant result = orvanta::test::run(UnifiedProDialog::show(cancelConfirm(), UnifiedProDialog::textContent(QStringLiteral("Sure?")),
                                                                      &window, kRed, QStringLiteral("Delete Suggestion?"),
                                                                      QStringLiteral("delete")));
    EXPECT_EQ(result, QVariant(true));
    processEvents();
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    auto *barrier = window.findChild<QWidget *>(QStringLiteral("unifiedProDialogBarrier"));
    EXPECT_TRUE(!barrier || !barrier->isVisible()) << "the backdrop goes with the dialog";
}

TEST_F(UnifiedDialogTest, CardLayoutHeaderAndEqualActions)
{
    UnifiedProDialog *d = openDelete();
    auto *card = d->findChild<QWidget *>(QStringLiteral("unifiedProDialogCard"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->width(), UnifiedProDialog::kMaxCardWidth) << "never wider than 400 on a wide window";
    EXPECT_TRUE(d->findChild<QLabel *>(QStringLiteral("unifiedProDialogIcon")));
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("unifiedProDialogTitle"))->text(), QStringLiteral("Delete Suggestion?"));
    auto *cancel = d->findChild<QPushButton *>(QStringLiteral("unifiedProDialogSecondaryButton"));
    auto *confirm = d->findChild<QPushButton *>(QStringLiteral("unifiedProDialogPrimaryButton"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(cancel->width(), confirm->width());

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    ASSERT_TRUE(d->grab().save(folder + QStringLiteral("/unified_dialog.png")));
    // The dialog is a window of its own: paint it over the dimmed main window for the picture.
    QImage composed = window.grab().toImage();
    {
        QPainter p(&composed);
        p.drawPixmap(d->geometry().topLeft() - window.geometry().topLeft(), d->grab());
    }
    ASSERT_TRUE(composed.save(folder + QStringLiteral("/unified_dialog_over_window.png")));

    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->closedValue(), QVariant(false));
}

TEST_F(UnifiedDialogTest, ActionsShareTheWidthWhateverTheirNumber)
{
    for (int n : {1, 3}) {
        QList<QWidget *> actions;
        for (int i = 0; i < n; ++i)
            actions << UnifiedProDialog::primaryButton(kRed, QStringLiteral("Action %1").arg(i), {});
        auto *d = UnifiedProDialog::open(actions, UnifiedProDialog::textContent(QStringLiteral("x")), &window, kRed,
                                         QStringLiteral("Add Custom Tag"));
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        waitUntil([d] { return d->isVisible(); });
        QTest::qWait(300);
        EXPECT_FALSE(d->findChild<QLabel *>(QStringLiteral("unifiedProDialogIcon"))) << "no icon given";
        const auto *bar = d->findChild<QWidget *>(QStringLiteral("unifiedProDialogActions"));
        const auto buttons = bar->findChildren<QPushButton *>();
        ASSERT_EQ(buttons.size(), n);
        const int inner = bar->width() - 2 * 12;
        for (QPushButton *b : buttons)
            EXPECT_NEAR(b->width(), inner / n - 12, 2) << n << " actions";
        d->closeWith({});
        EXPECT_FALSE(d->closedValue().isValid());
        delete d;
    }
}

TEST_F(UnifiedDialogTest, TallBodyScrollsWhileHeaderAndActionsStay)
{
    window.resize(900, 420);
    processEvents();
    QString text;
    for (int i = 0; i < 80; ++i)
        text += QStringLiteral("Line %1 of a long explanation.\n").arg(i);
    auto *d = UnifiedProDialog::open(cancelConfirm(), UnifiedProDialog::textContent(text), &window, kRed,
                                     QStringLiteral("Long"), QStringLiteral("info"));
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    waitUntil([d] { return d->isVisible(); });
    // The entry grows with an overshoot; measure once it has settled.
    waitUntil([d] { return d->findChildren<QPropertyAnimation *>().isEmpty(); });
    EXPECT_LE(d->height(), window.height());
    auto *body = d->findChild<QScrollArea *>(QStringLiteral("unifiedProDialogBody"));
    EXPECT_GT(body->verticalScrollBar()->maximum(), 0);
    auto *confirm = d->findChild<QPushButton *>(QStringLiteral("unifiedProDialogPrimaryButton"));
    const QPoint bottom = confirm->mapTo(d, QPoint(0, confirm->height()));
    EXPECT_LE(bottom.y(), d->height()) << "the action bar stays inside the dialog";
    EXPECT_TRUE(confirm->isVisible());
}

} // namespace
