#include "services/text/bangla_input_provider.h"
#include "widgets/clinical/t2/t2_capsule_search_field.h"
#include "widgets/clinical/t2/t2_create_search_suffix.h"
#include "widgets/clinical/t2/t2_picker_search.h"
#include "widgets/clinical/t2/t2_search_dropdown_shell.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace orvanta;

namespace {
// A picker surface: the capsule in a header, a plain area below, a button elsewhere, and the
// results drop-down of the capsule's group floating over the surface.
struct Surface
{
    BanglaInputProvider bangla; // English mode: typed keys stay Latin
    QWidget window;
    QWidget *header;
    T2CapsuleSearchField *capsule;
    QLabel *plainArea;
    QPushButton *elsewhere;
    QLabel *result;
    T2SearchDropdownShell *shell;

    Surface()
    {
        window.resize(500, 400);
        auto *column = new QVBoxLayout(&window);
        header = new QWidget(&window);
        auto *hl = new QVBoxLayout(header);
        hl->setContentsMargins(20, 10, 20, 10);
        capsule = new T2CapsuleSearchField(bangla,
                                           {QStringLiteral("Search/Add Diagnosis..."), QStringLiteral("dx_t2_search")});
        hl->addWidget(capsule);
        column->addWidget(header);
        // A label ignores presses, so its press travels on to the window: one press, one report.
        plainArea = new QLabel(QStringLiteral("items"), &window);
        plainArea->setMinimumHeight(200);
        column->addWidget(plainArea);
        elsewhere = new QPushButton(QStringLiteral("Other"), &window);
        column->addWidget(elsewhere);
        result = new QLabel(QStringLiteral("Asthma"));
        result->setMinimumHeight(60);
        shell = new T2SearchDropdownShell(300, QStringLiteral("dx_t2_search"), result, &window);
        shell->follow(capsule);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};
} // namespace

TEST(T2SearchTest, CapsuleColoursHintAndTyping)
{
    BanglaInputProvider bangla;
    T2CapsuleSearchField plain(bangla, {QStringLiteral("Search/Add On Examination..."), QStringLiteral("exam")});
    EXPECT_EQ(plain.options().borderColor, QColor(0xFF93C5FD));
    EXPECT_EQ(plain.options().iconColor, QColor(0xFF1D4ED8));
    T2CapsuleSearchField green(bangla, {QString(), QStringLiteral("notes"), QColor(0xFF166534), QColor(0xFF166534)});
    EXPECT_EQ(green.options().borderColor, QColor(0xFF166534));
    EXPECT_EQ(plain.height(), 32);
    ASSERT_NE(plain.lineEdit(), nullptr);
    EXPECT_EQ(plain.lineEdit()->placeholderText(), QStringLiteral("Search/Add On Examination..."));

    QSignalSpy changed(&plain, &T2CapsuleSearchField::changed);
    QSignalSpy submitted(&plain, &T2CapsuleSearchField::submitted);
    QTest::keyClicks(plain.lineEdit(), QStringLiteral("pallor"));
    QTest::keyClick(plain.lineEdit(), Qt::Key_Return);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("pallor"));
    ASSERT_EQ(submitted.size(), 1);
    EXPECT_EQ(submitted.at(0).at(0).toString(), QStringLiteral("pallor"));

    // The typing switch given to the capsule drives its field.
    plain.setText(QString());
    bangla.toggleMode();
    QTest::keyClicks(plain.lineEdit(), QStringLiteral("korbe"));
    EXPECT_EQ(plain.text(), QString::fromUtf8("করবে"));
}

TEST(T2SearchTest, OnlyPressesOutsideCapsuleAndDropdownCountAsOutside)
{
    Surface s;
    s.shell->setOpen(true);
    QApplication::processEvents();
    QSignalSpy outside(s.capsule, &T2CapsuleSearchField::tappedOutside);

    QTest::mouseClick(s.capsule->lineEdit(), Qt::LeftButton);
    QTest::mouseClick(s.result, Qt::LeftButton); // inside the drop-down: same group
    EXPECT_EQ(outside.size(), 0);

    QTest::mouseClick(s.plainArea, Qt::LeftButton, {}, QPoint(5, 150));
    EXPECT_EQ(outside.size(), 1); // propagated to the window, still one press

    QSignalSpy clicked(s.elsewhere, &QPushButton::clicked);
    QTest::mouseClick(s.elsewhere, Qt::LeftButton);
    EXPECT_EQ(outside.size(), 2);
    EXPECT_EQ(clicked.size(), 1); // the press still reaches the button

    s.capsule->hide(); // a hidden capsule has no outside
    QTest::mouseClick(s.elsewhere, Qt::LeftButton);
    EXPECT_EQ(outside.size(), 2);
}

TEST(T2SearchTest, DropdownHangsUnderTheCapsuleAndFollowsIt)
{
    Surface s;
    EXPECT_FALSE(s.shell->isVisible()); // not open yet
    s.shell->setOpen(true);
    const QPoint corner = s.capsule->mapTo(&s.window, QPoint(0, s.capsule->height()));
    EXPECT_TRUE(s.shell->isVisible());
    EXPECT_EQ(s.shell->pos(), corner + QPoint(0, T2SearchDropdownShell::kGap));
    EXPECT_EQ(s.shell->width(), 300);

    s.header->layout()->setContentsMargins(60, 30, 20, 10); // the capsule moves
    QApplication::processEvents();
    EXPECT_EQ(s.shell->pos(), s.capsule->mapTo(&s.window, QPoint(0, s.capsule->height() + 4)));

    s.capsule->hide(); // not laid out: the panel hides with it and comes back with it
    EXPECT_FALSE(s.shell->isVisible());
    s.capsule->show();
    QApplication::processEvents();
    EXPECT_TRUE(s.shell->isVisible());
    s.shell->setOpen(false);
    EXPECT_FALSE(s.shell->isVisible());
}

TEST(T2SearchTest, SuffixCreatesAndClears)
{
    BanglaInputProvider bangla;
    T2CapsuleSearchField capsule(bangla, {QString(), QStringLiteral("history_t2_search")});
    QStringList created;
    auto *suffix = new T2CreateSearchSuffix([&] { created << capsule.text(); }, [&] { capsule.setText(QString()); });
    capsule.setSuffix(suffix);
    EXPECT_GE(suffix->minimumWidth(), 22);
    EXPECT_EQ(suffix->createButton()->text(), QStringLiteral("Create"));
    capsule.setText(QStringLiteral("Gout"));
    suffix->createButton()->click();
    suffix->clearButton()->click();
    EXPECT_EQ(created, QStringList{QStringLiteral("Gout")});
    EXPECT_TRUE(capsule.text().isEmpty());

    QPointer<QWidget> gone(suffix);
    capsule.setSuffix(nullptr); // removed with the text
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST(T2SearchTest, PickerSearchListsTogglesCreatesAndClears)
{
    BanglaInputProvider bangla;
    QWidget surface;
    surface.resize(500, 400);
    auto *column = new QVBoxLayout(&surface);
    const QStringList catalogue{"Asthma", "Bronchial Asthma", "Anaemia"};
    T2PickerSearch search(bangla,
                          {QStringLiteral("Diagnosis"), QStringLiteral("dx_t2_search"), 300,
                           [&](const QString &q) { return catalogue.filter(q, Qt::CaseInsensitive); }},
                          &surface);
    column->addWidget(search.capsule());
    auto *below = new QLabel(QStringLiteral("chips"), &surface);
    column->addWidget(below, 1);
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    QSignalSpy toggled(&search, &T2PickerSearch::toggled);
    QSignalSpy created(&search, &T2PickerSearch::created);
    QLineEdit *edit = search.capsule()->lineEdit();
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("Search/Add Diagnosis..."));
    EXPECT_EQ(search.capsule()->suffix(), nullptr);
    EXPECT_FALSE(search.dropdown()->isVisible());

    QTest::keyClicks(edit, QStringLiteral("asth"));
    EXPECT_NE(search.capsule()->suffix(), nullptr);
    EXPECT_TRUE(search.dropdown()->isVisible());
    EXPECT_EQ(search.results(), (QStringList{"Asthma", "Bronchial Asthma"}));
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down); // stops at the last result
    EXPECT_EQ(search.highlighted(), 1);
    QTest::keyClicks(edit, QStringLiteral("m")); // typing goes back to the first result
    EXPECT_EQ(search.highlighted(), 0);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(search.highlighted(), 0);
    QTest::keyClick(edit, Qt::Key_Return);
    QListWidget *list = search.resultList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_EQ(toggled.size(), 2);
    EXPECT_EQ(toggled.at(0).at(0).toString(), QStringLiteral("Asthma"));
    EXPECT_EQ(toggled.at(1).at(0).toString(), QStringLiteral("Bronchial Asthma"));
    EXPECT_EQ(search.capsule()->text(), QStringLiteral("asthm")); // a press in the drop-down is inside

    // Nothing matches: Enter and Create both add the typed text.
    search.capsule()->setText(QString());
    QTest::keyClicks(edit, QStringLiteral(" gout "));
    EXPECT_FALSE(search.dropdown()->isVisible());
    QTest::keyClick(edit, Qt::Key_Return);
    auto *suffix = qobject_cast<T2CreateSearchSuffix *>(search.capsule()->suffix());
    ASSERT_NE(suffix, nullptr);
    suffix->createButton()->click();
    ASSERT_EQ(created.size(), 2);
    EXPECT_EQ(created.at(0).at(0).toString(), QStringLiteral("gout"));
    EXPECT_EQ(created.at(1).at(0).toString(), QStringLiteral("gout"));

    suffix->clearButton()->click(); // empties the field and drops the suffix safely
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(search.capsule()->text().isEmpty());
    EXPECT_EQ(search.capsule()->suffix(), nullptr);

    QTest::keyClicks(edit, QStringLiteral("an"));
    QTest::mouseClick(below, Qt::LeftButton); // outside clears a non-empty search
    EXPECT_TRUE(search.capsule()->text().isEmpty());
    EXPECT_FALSE(search.dropdown()->isVisible());
}
