// Pictures of the medicine line editor (expanded with two phases and the advice list open, and
// collapsed) in both themes, for a look by eye: "<build>/tests/screenshots/medicine_edit_*.png".

#include "widgets/medicine/medicine_edit_component.h"

#include "services/text/bangla_input_provider.h"
#include "services/text/phonetic_bangla_service.h"
#include "theme/app_theme.h"
#include "widgets/medicine/advice_section.h"
#include "widgets/medicine/schedule_option_field.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace orvanta;

TEST(MedicineEditScreenshot, ExpandedEditorWithTwoPhasesAndTheAdviceListInBothThemes)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    const QPalette palette = app->palette();
    const QString styleSheet = app->styleSheet();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);

    for (Brightness b : {Brightness::light, Brightness::dark}) {
        applyAppTheme(*app, buildAppTheme(b));
        BanglaInputProvider bangla;
        Medicine m;
        m.id = "1";
        m.type = "Tab.";
        m.name = "Tab. Prednisolone 5 mg";
        m.genericName = "Prednisolone";
        m.dosage = "2+0+0";
        m.quantity = "টি";
        m.duration = "৭ দিন";
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *editor = new MedicineEditComponent({bangla, PhoneticBanglaService::instance(), nullptr, nullptr},
                                                 {m, 2, false, true}, {}, &window);
        column->addWidget(editor);
        column->addStretch();
        window.resize(1000, 560);
        editor->addPhase();
        editor->setSlot(1, 0, -2, QString());
        editor->setDurationValue(1, "১৪");
        editor->setDurationUnit(1, "দিন");
        editor->addAdvice("খাবারের পরে");
        editor->addAdvice("জ্বর হলে, ব্যথা হলে");
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        AdviceSection *advice = editor->adviceSection();
        advice->field()->editor()->setFocus();
        QTest::keyClicks(advice->field()->editor(), "khabar");
        advice->flushSearch();
        orvanta::test::processEvents();
        EXPECT_TRUE(advice->options()->isVisible());
        const QString tag = b == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
        EXPECT_TRUE(window.grab().save(folder + "/medicine_edit_" + tag + ".png"));

        // The advanced panel of an alternate-days phase, weekdays chosen, the till-unit card open.
        QWidget advancedWindow;
        auto *advancedColumn = new QVBoxLayout(&advancedWindow);
        Medicine alt = m;
        alt.dosage = QStringLiteral("2+0+0|টি|৭ দিন|পর পর|২|দিন|3|১|মাস|1|1||1+0+0|টি|১৪ দিন");
        auto *advanced = new MedicineEditComponent({bangla, PhoneticBanglaService::instance(), nullptr, nullptr},
                                                   {alt, 1, false, true}, {}, &advancedWindow);
        advancedColumn->addWidget(advanced);
        advancedColumn->addStretch();
        advancedWindow.resize(1000, 620);
        advancedWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&advancedWindow));
        for (const char *day : {"weekdayChip1", "weekdayChip4"})
            QTest::mouseClick(advanced->findChild<QToolButton *>(day), Qt::LeftButton);
        orvanta::test::processEvents();
        auto *till = advanced->findChild<ScheduleOptionField *>("tillUnitField");
        ASSERT_TRUE(till);
        QTest::mouseClick(till->lineEdit(), Qt::LeftButton);
        orvanta::test::processEvents();
        EXPECT_TRUE(till->chips() && till->chips()->isVisible());
        EXPECT_TRUE(advancedWindow.grab().save(folder + "/medicine_edit_advanced_" + tag + ".png"));

        // Single-dose forms: insulin doses, an IV infusion's fields, a suppository's quantity grid.
        QWidget forms;
        auto *list = new QVBoxLayout(&forms);
        const QList<QPair<QString, QString>> lines{{"Insulin", "Insulin Mixtard 30"},
                                                   {"IV Infusion", "IV Infusion Normal Saline 0.9%"},
                                                   {"Supp.", "Supp. Napa 125"}};
        MedicineEditComponent *last = nullptr;
        for (int i = 0; i < lines.size(); ++i) {
            Medicine f;
            f.id = QString::number(i);
            f.type = lines.at(i).first;
            f.name = lines.at(i).second;
            last = new MedicineEditComponent({bangla, PhoneticBanglaService::instance(), nullptr, nullptr},
                                             {f, i, false, true}, {}, &forms);
            list->addWidget(last);
        }
        list->addStretch();
        forms.resize(1000, 760);
        forms.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&forms));
        auto *quantity = last->findChild<QToolButton *>("quantityButton");
        ASSERT_TRUE(quantity);
        QTest::mouseClick(quantity, Qt::LeftButton);
        orvanta::test::processEvents();
        EXPECT_TRUE(forms.grab().save(folder + "/medicine_edit_forms_" + tag + ".png"));

        // Collapsed editors: parts with leaders between them, the cycle line, the subtitle.
        QWidget collapsed;
        auto *stack = new QVBoxLayout(&collapsed);
        Medicine taper = m;
        taper.dosage = QStringLiteral("2+0+0|টি|৭ দিন||1+0+0|টি|৭ দিন");
        taper.repeatCycleCount = 3;
        taper.advice = QStringLiteral("খাবারের পরে");
        Medicine once = m;
        once.id = "2";
        once.name = "Cap. Omeprazole 20 mg";
        once.genericName = "Omeprazole";
        once.dosage = "1+0+1";
        once.advice = QStringLiteral("খাবারের ৩০ মিনিট আগে");
        MedicineEditComponent::Inputs first{taper, 0, false, false};
        MedicineEditComponent::Inputs second{once, 1, false, false};
        second.premedicationOffered = true;
        MedicineEditComponent::Hooks premed;
        premed.onPremedication = [](MedicineEditComponent &) {};
        auto *repeating = new MedicineEditComponent({bangla, PhoneticBanglaService::instance()}, first, {}, &collapsed);
        repeating->setRepeatCycle(true);
        repeating->setSlot(0, 2, -2, QString());
        repeating->setSlot(1, 0, -4, QString());
        stack->addWidget(repeating);
        stack->addWidget(new MedicineEditComponent({bangla, PhoneticBanglaService::instance()}, second, premed,
                                                   &collapsed));
        stack->addStretch();
        collapsed.resize(1000, 300);
        collapsed.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&collapsed));
        orvanta::test::processEvents();
        EXPECT_TRUE(collapsed.grab().save(folder + "/medicine_edit_collapsed_" + tag + ".png"));
    }
    app->setStyleSheet(styleSheet);
    QApplication::setPalette(palette);
}
