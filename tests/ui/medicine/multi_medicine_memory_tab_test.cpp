// The saved combinations page over the doctor's real box: the default moves between cards,
// "Delete" asks first (Cancel keeps, Delete removes), the list of every medicine acts on each
// card's own primary, and failures: a failing load shows the empty state, a failing action
// leaves the page as it was, a page closed while loading drops the answer.
#include "widgets/medicine/multi_medicine_memory_tab.h"

#include "services/medicine/medicine_store_fixture.h"
#include "services/medicine/multi_medicine_memory_service.h"
#include "widgets/common/unified_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

MultiMedicineMemory combination(const QString &primary, const QString &companion, const QDateTime &at)
{
    MultiMedicineMemory m;
    m.primaryId = "Tab._" + primary;
    m.primaryName = "Tab. " + primary;
    m.primaryGeneric = primary + " generic";
    m.combinedMedicines = {CombinedMedicineEntry{companion + "_1", "Cap.", companion, "X"}};
    m.savedAt = at;
    m.isDefault = true;
    return m;
}

class MultiMedicineMemoryTabTest : public MedicineStoreFixture
{
protected:
    void SetUp() override
    {
        new QVBoxLayout(&window);
        window.resize(700, 600);
        window.show();
    }

    MultiMedicineMemoryTab *open(const QString &medicineId)
    {
        auto *tab = new MultiMedicineMemoryTab(memory, medicineId, "Napa", &window);
        window.layout()->addWidget(tab);
        EXPECT_TRUE(waitUntil([tab] { return !tab->loading(); }));
        processEvents();
        return tab;
    }

    // The shown cards, top to bottom, as "primary + companion [DEFAULT]".
    static QStringList shown(MultiMedicineMemoryTab *tab)
    {
        QStringList out;
        for (auto *card : tab->findChildren<QWidget *>("combination_card")) {
            if (!card->isVisibleTo(tab))
                continue;
            QString text = card->property("primaryId").toString();
            for (auto *label : card->findChildren<QLabel *>())
                if (label->text().startsWith("+ "))
                    text += " " + label->text();
            if (card->findChild<QLabel *>("combination_default_badge"))
                text += " DEFAULT";
            out.append(text);
        }
        return out;
    }

    static QPushButton *button(MultiMedicineMemoryTab *tab, int card, const char *name)
    {
        QList<QWidget *> cards;
        for (auto *c : tab->findChildren<QWidget *>("combination_card"))
            if (c->isVisibleTo(tab))
                cards.append(c);
        return cards.value(card) ? cards.value(card)->findChild<QPushButton *>(name) : nullptr;
    }

    // Clicks a card's button and waits for the page to have reloaded.
    void clickAndReload(MultiMedicineMemoryTab *tab, int card, const char *name)
    {
        const QPointer<QPushButton> b = button(tab, card, name);
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
        // The reload replaces every card.
        ASSERT_TRUE(waitUntil([tab, b] { return !b && !tab->loading(); }));
        processEvents();
    }

    // Answers the open "Delete Combination?" with its button; returns the dialog's text.
    QString answerDelete(bool yes)
    {
        UnifiedProDialog *dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = window.findChild<UnifiedProDialog *>()) != nullptr; }));
        if (!dialog)
            return {};
        const QString text = dialog->findChild<QLabel *>("unifiedProDialogMessage")->text();
        QTest::mouseClick(
            dialog->findChild<QPushButton *>(yes ? "unifiedProDialogPrimaryButton" : "unifiedProDialogSecondaryButton"),
            Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return !window.findChild<UnifiedProDialog *>(); }));
        processEvents();
        return text;
    }

    MultiMedicineMemoryService memory{deps()};
    QWidget window;
};

TEST_F(MultiMedicineMemoryTabTest, DefaultMovesBetweenCardsAndDeleteAsksFirst)
{
    run(memory.saveCombination(combination("Napa", "Seclo", now.addSecs(-60))));
    run(memory.saveCombination(combination("Napa", "Fexo", now))); // the newest is the default
    auto *tab = open("Tab._Napa");
    ASSERT_EQ(shown(tab), QStringList({"Tab._Napa + Cap. Fexo DEFAULT", "Tab._Napa + Cap. Seclo"}));
    EXPECT_EQ(button(tab, 0, "combination_default")->text(), "Remove Default");
    EXPECT_EQ(button(tab, 1, "combination_default")->text(), "Make Default");

    clickAndReload(tab, 1, "combination_default");
    EXPECT_EQ(shown(tab), QStringList({"Tab._Napa + Cap. Fexo", "Tab._Napa + Cap. Seclo DEFAULT"}));
    EXPECT_EQ(button(tab, 0, "combination_default")->text(), "Make Default");
    EXPECT_EQ(button(tab, 1, "combination_default")->text(), "Remove Default");

    clickAndReload(tab, 1, "combination_default");
    EXPECT_EQ(shown(tab), QStringList({"Tab._Napa + Cap. Fexo", "Tab._Napa + Cap. Seclo"}));

    QTest::mouseClick(button(tab, 0, "combination_delete"), Qt::LeftButton);
    EXPECT_EQ(answerDelete(false), "Are you sure you want to delete this combination?\n\nTab. Napa + Cap. Fexo");
    EXPECT_EQ(run(memory.getCombinationsForMedicine("Tab._Napa")).size(), 2);
    EXPECT_EQ(shown(tab).size(), 2);

    QTest::mouseClick(button(tab, 0, "combination_delete"), Qt::LeftButton);
    answerDelete(true);
    ASSERT_TRUE(waitUntil([tab] { return !tab->loading() && tab->combinations().size() == 1; }));
    processEvents();
    EXPECT_EQ(shown(tab), QStringList({"Tab._Napa + Cap. Seclo"}));
}

TEST_F(MultiMedicineMemoryTabTest, EveryMedicineNewestFirstEachCardActsOnItsOwnPrimary)
{
    run(memory.saveCombination(combination("Napa", "Seclo", now.addSecs(-120))));
    run(memory.saveCombination(combination("Ace", "Fexo", now.addSecs(-60))));
    run(memory.saveCombination(combination("Napa", "Maxpro", now)));
    auto *tab = open(QString());
    ASSERT_EQ(
        shown(tab),
        QStringList({"Tab._Napa + Cap. Maxpro DEFAULT", "Tab._Ace + Cap. Fexo DEFAULT", "Tab._Napa + Cap. Seclo"}));

    clickAndReload(tab, 2, "combination_default"); // Napa's older one
    EXPECT_EQ(
        shown(tab),
        QStringList({"Tab._Napa + Cap. Maxpro", "Tab._Ace + Cap. Fexo DEFAULT", "Tab._Napa + Cap. Seclo DEFAULT"}));

    clickAndReload(tab, 1, "combination_default"); // Ace's "Remove Default"
    EXPECT_EQ(shown(tab),
              QStringList({"Tab._Napa + Cap. Maxpro", "Tab._Ace + Cap. Fexo", "Tab._Napa + Cap. Seclo DEFAULT"}));
}

TEST_F(MultiMedicineMemoryTabTest, FailuresLeaveThePageShowingWhatItCan)
{
    // No saved combinations, and a load that fails: both the empty state.
    auto *none = open("Tab._Unknown");
    EXPECT_TRUE(none->findChild<QWidget *>("combinations_empty"));
    run(memory.saveCombination(combination("Napa", "Seclo", now)));
    doctor.reset();
    auto *failed = open("Tab._Napa");
    EXPECT_TRUE(failed->combinations().isEmpty());
    EXPECT_TRUE(failed->findChild<QWidget *>("combinations_empty"));

    // A failing action: not reloaded, the same cards stay.
    doctor = QStringLiteral("7");
    auto *tab = open("Tab._Napa");
    ASSERT_EQ(shown(tab).size(), 1);
    const QPointer<QPushButton> before = button(tab, 0, "combination_default");
    doctor.reset();
    run(tab->removeDefault(tab->combinations().first()));
    processEvents();
    EXPECT_TRUE(before) << "the page was rebuilt after a failing action";
    EXPECT_EQ(shown(tab), QStringList({"Tab._Napa + Cap. Seclo DEFAULT"}));

    // Closed before its first load answers: the answer is dropped.
    doctor = QStringLiteral("7");
    delete new MultiMedicineMemoryTab(memory, "Tab._Napa", "Napa", &window);
    processEvents();
}

} // namespace
} // namespace orvanta::test
