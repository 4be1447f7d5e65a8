// The medicine list inside the workspace: a line added while the search is closed is scrolled
// to (the end of the list 60 px above the bottom of the view), nothing else scrolls; the
// section titles, empty hints and insets follow the doctor's settings as they change; the
// advice title opens one advice picker whose changes reach the state while the medicines
// give way, and a line typed but not added survives closing it.
#include "widgets/medicine/medicine_list.h"

#include "providers/clinical_section_display_provider.h"
#include "services/config/preferences.h"
#include "services/medicine/dose_memory_service.h"
#include "services/medicine/generic_dose_default_service.h"
#include "services/medicine/medicine_dose_lookup.h"
#include "services/medicine/medicine_store_fixture.h"
#include "services/prescription/prescription_section_style_service.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/text/bangla_input_provider.h"
#include "widgets/medicine/medicine_list_advice.h"
#include "widgets/advice/advice_popup.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

Medicine drug(const QString &id)
{
    Medicine m;
    m.id = id;
    m.type = "Tab.";
    m.name = "Brand " + id;
    m.genericName = "Generic " + id;
    m.dosage = "1+0+1";
    return m;
}

class MedicineListLayoutTest : public MedicineStoreFixture
{
protected:
    void TearDown() override
    {
        delete view;
        processEvents();
    }

    // The list in a 300 px high scroll view, with room below it so that a scroll target is
    // not cut at the end of the content.
    void make(MedicineListSectionLook look = {}, std::function<void()> openAdviceEditor = {})
    {
        view = new QScrollArea;
        view->setWidgetResizable(true);
        view->resize(900, 300);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        list = new MedicineList({.state = state,
                                 .bangla = bangla,
                                 .look = look,
                                 .info = {.suggestions = {lookup, doses, generics, nullptr}},
                                 .openAdviceEditor = std::move(openAdviceEditor),
                                 .afterFrame = [this](std::function<void()> f) { frames.append(std::move(f)); },
                                 .scrollTo = [this](QScrollArea &, int target) { targets.append(target); }},
                                {}, content);
        column->addWidget(list);
        auto *room = new QWidget(content);
        room->setFixedHeight(800);
        column->addWidget(room);
        view->setWidget(content);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        settle();
    }
    void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        processEvents();
        while (!frames.isEmpty())
            frames.takeFirst()();
    }
    QWidget *child(const char *name) const { return list->findChild<QWidget *>(name); }

    DoseMemoryService doses{deps()};
    MedicineDoseLookup lookup{{doses, [] {}}};
    GenericDoseDefaultService generics{{deps(), [] { return std::optional<QString>(QStringLiteral("[]")); }}};
    PrescriptionWorkspaceState state{{.meaningfulContent = [](const QJsonObject &) { return true; }}};
    BanglaInputProvider bangla;
    QList<std::function<void()>> frames;
    QList<int> targets;
    QScrollArea *view = nullptr;
    MedicineList *list = nullptr;
};

TEST_F(MedicineListLayoutTest, ANewLineIsScrolledToOnlyWhileTheSearchIsClosed)
{
    state.setMedicines({drug("1"), drug("2"), drug("3"), drug("4"), drug("5")});
    make();
    ASSERT_TRUE(targets.isEmpty());

    state.addMedicine(drug("6"));
    settle();
    ASSERT_EQ(targets.size(), 1);
    view->verticalScrollBar()->setValue(targets.first());
    processEvents();
    const QWidget *end = child("medicineListEnd");
    EXPECT_EQ(end->mapTo(view->viewport(), QPoint(0, 0)).y(), view->viewport()->height() - 60);

    // A dose edit, a removal, and an addition while the search is open scroll nowhere.
    state.updateMedicine(0, state.medicines().first().copyWith({.dosage = QString("1+1+1")}));
    settle();
    state.removeMedicineById("2");
    settle();
    list->setSearchOverlayOpen(true);
    state.addMedicine(drug("7"));
    settle();
    EXPECT_EQ(targets.size(), 1);
}

TEST_F(MedicineListLayoutTest, TitlesHintsAndInsetsFollowTheDoctorsSettings)
{
    TempDir folder;
    Preferences prefs(folder.file("prefs.ini"));
    ClinicalSectionDisplayProvider titles(prefs);
    PrescriptionSectionStyleBus bus;
    PrescriptionSectionStyleService styles({prefs, [](const QString &key) { return "u_7_" + key; }, bus});
    make({&titles, nullptr, &styles, &bus});
    auto *title = qobject_cast<QPushButton *>(child("medicinesTitle"));
    auto *adviceTitle = qobject_cast<QPushButton *>(child("adviceHeader"));
    auto *placeholder = qobject_cast<QPushButton *>(child("medicinesPlaceholder"));
    EXPECT_EQ(title->text(), "MEDICINES (RX)");
    EXPECT_EQ(placeholder->text(), "");
    EXPECT_EQ(child("medicineRows")->layout()->contentsMargins(), QMargins(10, 5, 10, 5));

    titles.setCustomTitle("medicines", "Rx");
    titles.setTitleCase(SectionTitleCase::asEntered);
    titles.setShowSectionHints(true);
    const auto medicines = PrescriptionSectionStyle::defaultFor("medicines").values();
    PrescriptionSectionStyle::Values wider = medicines;
    wider.paddingLeft = 3;
    wider.paddingTop = 1;
    ASSERT_TRUE(styles.save("medicines", PrescriptionSectionStyle(wider)));
    settle();
    EXPECT_EQ(title->text(), "Rx");
    EXPECT_EQ(adviceTitle->text(), "Advice");
    EXPECT_EQ(placeholder->text(), "Click to add Rx...");
    EXPECT_EQ(child("medicineRows")->layout()->contentsMargins(), QMargins(24, 8, 10, 5));
    ASSERT_TRUE(list->findChild<QPushButton *>("adviceHint"));
    EXPECT_EQ(list->findChild<QPushButton *>("adviceHint")->text(), "Click to add Advice...");
}

TEST_F(MedicineListLayoutTest, ANarrowHeaderKeepsRoomForTheTitleAndScrollsItsActions)
{
    make();
    auto *header = child("medicinesHeader");
    auto *actions = list->findChild<QScrollArea *>("medicinesHeaderActions");
    const int wanted = actions->widget()->sizeHint().width();
    for (int width : {wanted + 600, wanted + 100}) {
        view->resize(width, 300);
        processEvents();
        EXPECT_EQ(actions->width(), std::clamp(header->width() - 148, 0, wanted)) << width;
    }
    ASSERT_LT(header->width() - 148, wanted);
    EXPECT_GT(actions->horizontalScrollBar()->maximum(), 0) << "the actions scroll sideways";
}

TEST_F(MedicineListLayoutTest, TheAdviceTitleOpensOnePickerWhoseChangesReachTheState)
{
    state.setMedicines({drug("1")});
    state.setAdvice({"Rest"});
    make();
    auto *adviceTitle = qobject_cast<QPushButton *>(child("adviceHeader"));
    QTest::mouseClick(adviceTitle, Qt::LeftButton);
    QTest::mouseClick(adviceTitle, Qt::LeftButton);
    settle();
    ASSERT_TRUE(waitUntil([&] { return view->findChild<AdvicePopup *>() != nullptr; }));
    EXPECT_EQ(view->findChildren<AdvicePopup *>().size(), 1);
    EXPECT_FALSE(child("medicineRows")->isVisible()) << "the medicines give way to the picker";
    auto *picker = view->findChild<AdvicePopup *>();

    auto *field = picker->findChild<PhoneticAutocompleteField *>("advicePopupField");
    field->setText(" Drink water ");
    QTest::mouseClick(picker->findChild<QPushButton *>("advicePopupAdd"), Qt::LeftButton);
    EXPECT_EQ(state.adviceLines(), QStringList({"Rest", "Drink water"}));
    EXPECT_FALSE(picker->add("Rest")) << "a line already listed";
    EXPECT_FALSE(picker->add("   "));
    picker->remove(0);
    EXPECT_EQ(state.adviceLines(), QStringList({"Drink water"}));

    // Typed but not added: kept when the picker closes.
    field->setText("No smoking");
    QTest::mouseClick(picker->findChild<QPushButton *>("advicePopupClose"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !list->advice()->overlayOpen(); }));
    settle();
    EXPECT_EQ(state.adviceLines(), QStringList({"Drink water", "No smoking"}));
    EXPECT_TRUE(child("medicineRows")->isVisible());
}

TEST_F(MedicineListLayoutTest, TheWorkspacesOwnAdviceEditorIsUsedWhenGiven)
{
    int opened = 0;
    make({}, [&] { ++opened; });
    QTest::mouseClick(qobject_cast<QPushButton *>(child("adviceHeader")), Qt::LeftButton);
    settle();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(view->findChild<AdvicePopup *>());
    EXPECT_FALSE(list->advice()->overlayOpen());
}

TEST_F(MedicineListLayoutTest, WithoutAShownAnchorThePickerDoesNotOpenAndTheMedicinesStay)
{
    make();
    view->hide();
    list->advice()->openAdviceEditor();
    settle();
    EXPECT_FALSE(view->findChild<AdvicePopup *>());
    EXPECT_FALSE(list->advice()->overlayOpen());
    view->show();
    settle();
    EXPECT_TRUE(child("medicineRows")->isVisible());
}

} // namespace
} // namespace orvanta::test
