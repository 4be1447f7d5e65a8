// The medicine line editor: one write-back per turn, doses, protocols and generators, advice
// with phonetic help, forms, and what it recalls from the doctor's memories.

#include "widgets/medicine/medicine_edit_component.h"

#include "models/medicine/dose_code.h"
#include "models/medicine/schedules/schedule_factory.h"
#include "services/medicine/default_dose_resolver.h"
#include "services/medicine/derived_dose_store.h"
#include "services/medicine/dose_memory_service.h"
#include "services/medicine/generic_dose_default_service.h"
#include "services/medicine/medicine_advice_service.h"
#include "services/medicine/medicine_dose_lookup.h"
#include "services/medicine/medicine_line_memory.h"
#include "services/medicine/multi_medicine_memory_service.h"
#include "services/medicine/protocol_store.h"
#include "services/session/doctor_session_holder.h"
#include "services/text/bangla_input_provider.h"
#include "services/text/phonetic_bangla_service.h"
#include "widgets/medicine/advice_section.h"
#include "widgets/medicine/bangla_number_picker.h"
#include "widgets/medicine/dose_box.h"
#include "widgets/medicine/dose_picker_popup.h"
#include "widgets/medicine/dose_quantity_button.h"
#include "widgets/medicine/protocol_edit_dialog.h"
#include "widgets/medicine/protocol_generator_dialog.h"
#include "widgets/medicine/schedule_advanced_panel.h"
#include "widgets/medicine/schedule_option_field.h"
#include "widgets/medicine/schedule_phase_row.h"
#include "widgets/medicine/schedule_phase_settings_dialog.h"
#include "widgets/medicine/schedule_repeat_dialog.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include "services/medicine/medicine_store_fixture.h"
#include "support/doctor_prefs_fixture.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

Medicine line(const QString &type, const QString &name, const QString &dosage, const QString &duration = QString())
{
    Medicine m;
    m.id = QStringLiteral("m1");
    m.type = type;
    m.name = name;
    m.genericName = QStringLiteral("Paracetamol");
    m.dosage = dosage;
    m.duration = duration;
    m.quantity = QStringLiteral("টি");
    return m;
}

struct Harness
{
    BanglaInputProvider bangla;
    QList<Medicine> written;
    std::unique_ptr<MedicineEditComponent> editor;

    void open(const Medicine &m, bool english = false, ProtocolStore *protocols = nullptr,
              MedicineLineMemory *memory = nullptr)
    {
        MedicineEditComponent::Hooks hooks;
        hooks.onMedicineChanged = [this](const Medicine &changed) { written.append(changed); };
        editor = std::make_unique<MedicineEditComponent>(
            MedicineEditComponent::Deps{bangla, PhoneticBanglaService::instance(), protocols, memory},
            MedicineEditComponent::Inputs{m, 0, english, true}, std::move(hooks));
        editor->resize(900, 500);
        editor->show();
    }
};

QList<int> timing(const Medicine &m, int phase)
{
    QList<int> out;
    for (const QJsonValue &v : m.schedules.at(phase)->toJson().value("timing").toArray())
        out.append(v.toInt());
    return out;
}

} // namespace

TEST(MedicineEditComponent, ChangesOfOneTurnReachTheOwnerAsOneLine)
{
    Harness h;
    h.open(line("Tab.", "Tab. Napa", "1+0+1", "৭ দিন"));
    processEvents();
    EXPECT_TRUE(h.written.isEmpty()); // opening a line with a dose writes nothing

    h.editor->setSlot(0, 0, 2, QString());
    h.editor->setSlot(0, 2, -2, QString());
    h.editor->addAdvice(QStringLiteral("খাবারের পরে"));
    EXPECT_TRUE(h.written.isEmpty());
    processEvents();
    ASSERT_EQ(h.written.size(), 1);
    const Medicine &m = h.written.first();
    EXPECT_EQ(m.dosage, "");
    EXPECT_EQ(m.name, "Napa");
    EXPECT_EQ(timing(m, 0), (QList<int>{2, 0, -2}));
    EXPECT_EQ(m.duration, "৭ দিন");
    EXPECT_EQ(m.advice, "খাবারের পরে");

    // The owner hands its stored line back: the phases stay; another medicine reloads.
    h.editor->setSlot(0, 1, DoseCode::kCustom, QStringLiteral("দুপুরে"));
    h.editor->setMedicine(m);
    EXPECT_EQ(h.editor->draft().rowCustomTexts.value("0-1"), QStringLiteral("দুপুরে"));
    h.editor->setMedicine(line("Cap.", "Cap. Omep", "1+0+0"));
    EXPECT_TRUE(h.editor->draft().rowCustomTexts.isEmpty());
    EXPECT_EQ(h.editor->draft().rows.first().scheduleValues, (QList<int>{1, 0, 0}));
}

TEST(MedicineEditComponent, InsulinDosesReadBanglaDigitsAndRefuseWhatNoCodeHolds)
{
    Harness h;
    h.open(line("Insulin", "Insulin Mixtard", ""));
    ASSERT_TRUE(h.editor->setInsulinDose(0, 0, QStringLiteral("১.৫")));
    processEvents();
    ASSERT_EQ(h.written.size(), 1);
    EXPECT_EQ(timing(h.written.last(), 0).value(0), -4);
    EXPECT_EQ(h.written.last().schedules.first()->type(), "insulin");

    EXPECT_FALSE(h.editor->setInsulinDose(0, 1, QStringLiteral("1.25")));
    EXPECT_FALSE(h.editor->message().isEmpty());
    EXPECT_EQ(h.editor->draft().rows.first().scheduleValues.value(1), 0); // the slot stays
    processEvents();
    EXPECT_EQ(h.written.size(), 1);
}

TEST(MedicineEditComponent, TaperAndTitrationKeepTheirDosesInTheWrittenLine)
{
    Harness h;
    h.open(line("Tab.", "Tab. Prednisolone", "1+0+0", "৭ দিন"));
    EXPECT_FALSE(h.editor->applyTaper({"abc", "10", "7", "mg"}).isEmpty());
    processEvents();
    EXPECT_TRUE(h.written.isEmpty()); // a bad number changes nothing

    EXPECT_TRUE(h.editor->applyTaper({"৪০", "১০", "৭", "mg"}).isEmpty());
    processEvents();
    ASSERT_EQ(h.written.size(), 1);
    const Medicine &taper = h.written.last();
    ASSERT_EQ(taper.schedules.size(), 4);
    const QStringList doses{"40 mg", "30 mg", "20 mg", "10 mg"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(taper.schedules.at(i)->getDisplayString().startsWith(doses.at(i)))
            << taper.schedules.at(i)->getDisplayString().toStdString();
        EXPECT_EQ(taper.schedules.at(i)->getDurationString(), "৭ দিন");
    }

    // The titration from its dialog: twelve daily steps of two weeks.
    h.editor->openTitrationDialog();
    auto *dialog = h.editor->findChild<ProtocolGeneratorDialog *>();
    ASSERT_NE(dialog, nullptr);
    dialog->field(0)->setText("5");
    dialog->field(1)->setText("lots");
    dialog->generate();
    EXPECT_FALSE(dialog->message().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    dialog->field(1)->setText("১০০");
    dialog->generate();
    processEvents();
    const Medicine &titration = h.written.last();
    ASSERT_EQ(titration.schedules.size(), 12);
    for (const auto &s : titration.schedules) {
        EXPECT_EQ(s->frequencyType(), ScheduleFrequencyType::daily);
        EXPECT_EQ(s->getDurationString(), "2 সপ্তাহ");
    }
    EXPECT_TRUE(titration.schedules.last()->getDisplayString().startsWith("100 mg"));
}

TEST(MedicineEditComponent, AntiTbStandardInBothLanguages)
{
    const ProtocolTemplate tb = *DosingProtocols::builtIn("anti_tb_standard");
    Harness bn;
    bn.open(line("Tab.", "Tab. 4FDC", "1+0+0"));
    bn.editor->applyProtocol(tb);
    processEvents();
    const Medicine &b = bn.written.last();
    ASSERT_EQ(b.schedules.size(), 2);
    EXPECT_EQ(b.schedulesDisplayString(), "২+০+০ টি (২ মাস), তারপর ২+০+০ টি (৪ মাস)");

    Harness en;
    en.open(line("Tab.", "Tab. 4FDC", "1+0+0"), true);
    en.editor->applyProtocol(tb);
    processEvents();
    const Medicine &e = en.written.last();
    EXPECT_EQ(e.schedules.at(0)->durationValue() + " " + e.schedules.at(0)->durationUnit(), "2 Month");
    EXPECT_EQ(e.schedules.at(1)->durationValue() + " " + e.schedules.at(1)->durationUnit(), "4 Month");
}

TEST(MedicineEditComponent, ACustomProtocolSavedInOneEditorShowsInAnother)
{
    DoctorPrefs prefs;
    DoctorSessionHolder doctor;
    doctor.begin("7");
    ProtocolStore store({prefs.prefs(), doctor});
    Harness first, second;
    first.open(line("Tab.", "Tab. Napa", "1+0+1"), true, &store);
    second.open(line("Cap.", "Cap. Omep", "1+0+1"), true, &store);

    first.editor->openProtocolEditor(std::nullopt);
    auto *dialog = first.editor->findChild<ProtocolEditDialog *>();
    ASSERT_NE(dialog, nullptr);
    dialog->nameEn()->setText("My taper");
    dialog->addPhase("", "Week two", "20 mg", "2", QStringLiteral("সপ্তাহ"));
    dialog->accept();

    auto *button = second.editor->findChild<QToolButton *>("protocolButton");
    Q_EMIT button->menu()->aboutToShow();
    QStringList titles;
    for (QAction *a : button->menu()->actions())
        titles.append(a->text());
    EXPECT_TRUE(titles.contains("My taper")) << titles.join(" | ").toStdString();

    ProtocolStore reopened({prefs.prefs(), doctor});
    ASSERT_EQ(reopened.protocols().size(), 1);
    EXPECT_EQ(reopened.protocols().first().phases.size(), 2);
    second.editor->applyProtocol(reopened.protocols().first());
    processEvents();
    EXPECT_EQ(second.written.last().schedules.size(), 2);
}

TEST(MedicineEditComponent, AnAdviceHoldingACommaComesBackAsOneChip)
{
    Harness h;
    h.open(line("Tab.", "Tab. Napa", "1+0+1"));
    h.editor->addAdvice(QStringLiteral("জ্বর হলে, ব্যথা হলে"));
    h.editor->addAdvice(QStringLiteral("খাবারের পরে"));
    processEvents();
    const Medicine written = h.written.last();

    Harness reloaded;
    reloaded.open(written);
    EXPECT_EQ(reloaded.editor->draft().advice,
              (QStringList{QStringLiteral("জ্বর হলে, ব্যথা হলে"), QStringLiteral("খাবারের পরে")}));
    const auto chips = reloaded.editor->findChildren<QToolButton *>("adviceChip");
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips.first()->property("advice").toString(), QStringLiteral("জ্বর হলে, ব্যথা হলে"));
}

TEST(MedicineEditComponent, FormsPickTheirPanelsAndUnits)
{
    struct Case
    {
        const char *form;
        const char *field; // a control only that panel has
        const char *unit;
    };
    const Case cases[] = {{"Clear Gel", "routeField", "প্রয়োগ"},
                          {"Infusion", "quantityField", "টি"},
                          {"Syrup", "doseBox", "চামচ"},
                          {"Nasal Spray", "quantityField", "চাপ"},
                          {"Insulin", "insulinDose", "ইউনিট"},
                          {"Drops", "quantityField", "ফোঁটা"}};
    for (const Case &c : cases) {
        Harness h;
        h.open(line("Tab.", "Tab. Any", "1+0+1"));
        h.editor->setForm(QString::fromUtf8(c.form));
        processEvents();
        EXPECT_EQ(h.editor->draft().rows.first().unitType, QString::fromUtf8(c.unit)) << c.form;
        EXPECT_FALSE(h.editor->findChildren<QWidget *>(QString::fromLatin1(c.field)).isEmpty()) << c.form;
    }
}

TEST(MedicineEditComponent, TypedNumbersThatAreNoNumberShowAMessageAndChangeNothing)
{
    Harness h;
    h.open(line("Tab.", "Tab. Napa", "1+0+1", "৭ দিন"));
    h.editor->addPhase();
    processEvents();
    const int writes = int(h.written.size());
    EXPECT_FALSE(h.editor->setRepeatCycleEnding(QStringLiteral("তিন"), QString(), QStringLiteral("মাস")));
    EXPECT_FALSE(h.editor->setEveryNDays(0, QStringLiteral("x")));
    EXPECT_FALSE(h.editor->setDurationValue(0, QStringLiteral("এক")));
    processEvents();
    EXPECT_EQ(h.written.size(), writes);
    EXPECT_EQ(h.editor->draft().rows.first().durationValue, "৭");

    EXPECT_TRUE(h.editor->setRepeatCycleEnding(QStringLiteral("৩"), QString(), QStringLiteral("মাস")));
    EXPECT_TRUE(h.editor->setEveryNDays(0, QStringLiteral("৩")));
    h.editor->setRepeatCycle(true);
    processEvents();
    const Medicine &m = h.written.last();
    EXPECT_EQ(m.repeatCycleCount, 3);
    EXPECT_EQ(m.schedules.first()->intervalDays(), 3);
    EXPECT_TRUE(m.schedules.last()->repeatCycle());
}

TEST(MedicineEditComponent, TheOwnersDialogsWorkThroughTheirHooks)
{
    BanglaInputProvider bangla;
    QList<Medicine> written;
    MedicineEditComponent::Hooks hooks;
    hooks.onMedicineChanged = [&](const Medicine &m) { written.append(m); };
    // The fakes stand for the drug-information dialog and the combined-medicine picker.
    hooks.openInfoDialog = [](MedicineEditComponent &editor) {
        DoseMemory dose;
        dose.scheduleData = {QJsonObject{{"type", "tablet"}, {"timing", QJsonArray{1, 1, 1}}, {"unit", "টি"},
                                         {"duration_value", "১০"}, {"duration_unit", "দিন"}}};
        dose.advice = "খাবারের পরে,, রাতে ,";
        editor.applyRememberedDose(dose);
    };
    hooks.openCombinedPicker = [](MedicineEditComponent &editor) {
        editor.setCombinedMedicines({{"c1", "Tab.", "Omep", "Omeprazole"}});
    };
    MedicineEditComponent editor({bangla, PhoneticBanglaService::instance(), nullptr, nullptr},
                                 {line("Tab.", "Tab. Napa", "1+0+1"), 0, false, true}, std::move(hooks));
    editor.show();
    QTest::mouseClick(editor.findChild<QToolButton *>("medicineOptions"), Qt::LeftButton);
    QTest::mouseClick(editor.findChild<QToolButton *>("addCombined"), Qt::LeftButton);
    processEvents();
    ASSERT_EQ(written.size(), 1); // both dialogs' results in one line
    EXPECT_EQ(timing(written.last(), 0), (QList<int>{1, 1, 1}));
    EXPECT_EQ(written.last().duration, "১০ দিন");
    EXPECT_EQ(written.last().advice, "খাবারের পরে, রাতে");
    ASSERT_EQ(written.last().combinedMedicines.size(), 1);
    EXPECT_EQ(written.last().combinedMedicines.first().name, "Omep");
}

TEST(MedicineEditComponent, RepeatAndPhaseSettingsDialogsReadTypedNumbers)
{
    Harness h;
    h.open(line("Tab.", "Tab. Napa", "1+0+1", "৭ দিন"));
    h.editor->addPhase();
    processEvents();
    auto *chip = h.editor->findChild<QToolButton *>("repeatCycleChip");
    ASSERT_TRUE(chip && chip->isVisible());
    QTest::mouseClick(chip, Qt::LeftButton);
    auto *repeat = h.editor->findChild<ScheduleRepeatDialog *>();
    ASSERT_NE(repeat, nullptr);
    repeat->selectMode(1);
    repeat->countField()->setText(QStringLiteral("তিন"));
    repeat->save();
    EXPECT_FALSE(repeat->message().isEmpty());
    repeat->countField()->setText(QStringLiteral("৩"));
    repeat->selectMode(1);
    EXPECT_EQ(repeat->preview()->text(), QStringLiteral("প্রিন্টে: এভাবে ৩ চক্র"));
    repeat->save();
    processEvents();
    EXPECT_EQ(h.written.last().repeatCycleCount, 3);
    EXPECT_TRUE(h.written.last().schedules.last()->repeatCycle());

    h.editor->openPhaseSettings(0);
    auto *settings = h.editor->findChild<SchedulePhaseSettingsDialog *>();
    ASSERT_NE(settings, nullptr);
    settings->frequency()->setCurrentIndex(int(ScheduleFrequencyType::everyNDays));
    settings->everyNDays()->setText("x");
    settings->save();
    EXPECT_FALSE(settings->message().isEmpty());
    settings->everyNDays()->setText(QStringLiteral("৩"));
    settings->food()->setCurrentIndex(int(FoodRelation::beforeMeal30));
    settings->save();
    processEvents();
    const auto &first = h.written.last().schedules.first();
    EXPECT_EQ(first->frequencyType(), ScheduleFrequencyType::everyNDays);
    EXPECT_EQ(first->intervalDays(), 3);
    EXPECT_EQ(first->foodRelation(), FoodRelation::beforeMeal30);

    h.editor->openPhaseSettings(1);
    settings = h.editor->findChildren<SchedulePhaseSettingsDialog *>().last();
    settings->frequency()->setCurrentIndex(int(ScheduleFrequencyType::weekdays));
    settings->save();
    EXPECT_FALSE(settings->message().isEmpty()); // no day chosen
    settings->weekdays().at(5)->setChecked(true);
    settings->weekdays().at(1)->setChecked(true);
    settings->save();
    processEvents();
    EXPECT_EQ(h.written.last().schedules.at(1)->daysOfWeek(), (QList<int>{1, 5}));
    EXPECT_EQ(h.editor->draft().rowDaysOfWeek.value(1), (QList<int>{1, 5}));

    // Alternate days until a time: the till units the field offers stay what they say.
    const QList<QPair<QString, QString>> units{{"Week", "সপ্তাহ"}, {"ডোজ", "ডোজ"}, {"বেলা", "বেলা"}, {"কোর্স", "কোর্স"}};
    for (const auto &[typed, kept] : units) {
        h.editor->openPhaseSettings(0);
        settings = h.editor->findChildren<SchedulePhaseSettingsDialog *>().last();
        settings->frequency()->setCurrentIndex(int(ScheduleFrequencyType::alternateDay));
        settings->tillNumber()->setText(QStringLiteral("৩"));
        settings->tillUnit()->setCurrentText(typed);
        settings->save();
        processEvents();
        const Medicine &m = h.written.last();
        EXPECT_EQ(m.tillUnit, kept) << typed.toStdString();
        EXPECT_EQ(m.schedules.first()->getDurationString(), QStringLiteral("৭ দিন, পর পর ৩ ") + kept + " পর্যন্ত");
        // Loading the written line again keeps the unit too.
        EXPECT_EQ(MedicineLineRows::load(m).rows.first().tillUnit, kept);
    }
}

TEST(MedicineEditComponent, TheAdvancedPanelEditsItsPhaseThroughItsControls)
{
    Harness h;
    // An alternate-days phase with "this way" on opens with its panel; the plain one without.
    h.open(line("Tab.", "Tab. Napa", QStringLiteral("1+0+1|টি|৭ দিন|পর পর|২|সপ্তাহ|3|১|মাস|1|1||1+0+0|টি|৭ দিন")));
    processEvents();
    const auto panels = h.editor->findChildren<ScheduleAdvancedPanel *>();
    ASSERT_EQ(panels.size(), 2);
    EXPECT_TRUE(panels[0]->isVisible());
    EXPECT_FALSE(panels[1]->isVisible());
    QStringList chips;
    for (auto *chip : h.editor->findChildren<QLabel *>("phaseChip"))
        chips.append(chip->text());
    EXPECT_EQ(chips, (QStringList{QStringLiteral("পর্যায় ১"), QStringLiteral("পর্যায় ২")}));
    auto *panel = panels[0];
    EXPECT_TRUE(panel->findChild<QToolButton *>("altDaysPill")->isChecked());
    EXPECT_TRUE(panel->findChild<QToolButton *>("repeatClausePill")->isChecked());
    auto *till = panel->findChild<QLineEdit *>("tillNumberField");
    EXPECT_EQ(till->text(), QStringLiteral("২"));
    EXPECT_TRUE(panel->findChild<QLabel *>("apartLabel")->isVisible());

    // Weekday chips Wed, Mon, Fri reach the written line; the phase stays daily.
    for (int day : {3, 1, 5})
        QTest::mouseClick(panel->findChild<QToolButton *>(QStringLiteral("weekdayChip%1").arg(day)), Qt::LeftButton);
    processEvents();
    ASSERT_EQ(h.written.size(), 1);
    EXPECT_EQ(h.written.last().schedules.first()->daysOfWeek(), (QList<int>{1, 3, 5}));
    EXPECT_EQ(h.written.last().schedules.first()->frequencyType(), ScheduleFrequencyType::daily);
    EXPECT_TRUE(panel->findChild<QToolButton *>("weekdayChip3")->isChecked());

    till->setFocus();
    till->selectAll();
    QTest::keyClicks(till, "abc");
    QTest::keyClick(till, Qt::Key_Return);
    EXPECT_FALSE(h.editor->message().isEmpty());
    EXPECT_EQ(h.editor->draft().rows[0].tillNumber, QStringLiteral("২"));
    till->selectAll();
    till->insert(QStringLiteral("৩"));
    QTest::keyClick(till, Qt::Key_Return);
    EXPECT_EQ(h.editor->draft().rows[0].tillNumber, QStringLiteral("৩"));
    panel->findChild<ScheduleOptionField *>("tillUnitField")->choose(QStringLiteral("চলবে"));
    EXPECT_EQ(h.editor->draft().rows[0].tillNumber, QString());
    EXPECT_FALSE(till->isEnabled());
    EXPECT_FALSE(panel->findChild<QLabel *>("apartLabel")->isVisible());

    // Alternate days off keeps "this way"; without end and back gives one month.
    QTest::mouseClick(panel->findChild<QToolButton *>("altDaysPill"), Qt::LeftButton);
    EXPECT_EQ(h.editor->draft().rows[0].interval, QString());
    EXPECT_TRUE(h.editor->draft().rows[0].showEvabeOnPrint);
    EXPECT_FALSE(till->isVisible());
    auto *continuePill = panel->findChild<QToolButton *>("continuePill");
    QTest::mouseClick(continuePill, Qt::LeftButton);
    EXPECT_TRUE(continuePill->isChecked());
    processEvents();
    EXPECT_EQ(h.written.last().duration, QStringLiteral("চলবে"));
    QTest::mouseClick(continuePill, Qt::LeftButton);
    EXPECT_EQ(h.editor->draft().rows[0].durationValue, QStringLiteral("১"));
    EXPECT_EQ(h.editor->draft().rows[0].durationUnit, QStringLiteral("মাস"));

    // The settings make the phase plain again: its panel closes.
    QTest::mouseClick(panel->findChild<QToolButton *>("repeatClausePill"), Qt::LeftButton);
    h.editor->openPhaseSettings(0);
    auto *settings = h.editor->findChild<SchedulePhaseSettingsDialog *>();
    ASSERT_NE(settings, nullptr);
    settings->save();
    processEvents();
    EXPECT_FALSE(h.editor->draft().advanceExpanded.value(0));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(h.editor->findChildren<QToolButton *>("phaseSettings").first()->isChecked());
}

TEST(MedicineEditComponent, TheScheduleMenuSetsTheFirstPhasesDoseTimes)
{
    Harness h;
    h.open(line("Tab.", "Tab. Napa", "1+0+1", "৭ দিন"));
    processEvents();
    auto *header = h.editor->findChild<QToolButton *>("scheduleCountMenu");
    ASSERT_TRUE(header && header->menu());
    const auto entries = header->menu()->actions();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_TRUE(entries.at(0)->isChecked());
    entries.at(2)->trigger(); // "5 times"
    processEvents();
    EXPECT_EQ(timing(h.written.last(), 0), (QList<int>{1, 0, 1, 0, 0}));
    const auto boxes = h.editor->findChildren<DoseBox *>();
    EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(), [](DoseBox *b) { return b->isVisible(); }), 5);
}

TEST(MedicineEditComponent, AnOlderInjectionRowShowsItsRouteCodeUntilARouteIsChosen)
{
    Harness h;
    h.open(line("Inj.", "Inj. Ceftriaxone", ""));
    processEvents();
    ScheduleRowData row = h.editor->draft().rows.first();
    row.route.clear();
    row.interval = "im";
    h.editor->replaceRow(0, row);
    auto *route = h.editor->findChild<ScheduleOptionField *>("routeField");
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->text(), QStringLiteral("মাংসে "));
    route->choose(QStringLiteral("শিরায় "));
    EXPECT_EQ(h.editor->draft().rows.first().route, QStringLiteral("শিরায় "));
    EXPECT_EQ(h.editor->draft().rows.first().interval, QString());
}

TEST(MedicineEditComponent, TheDurationBoxTakesACellOrTypedDigits)
{
    Harness h;
    h.open(line("Tab.", "Tab. Napa", "1+0+1", "৭ দিন"));
    processEvents();
    auto *box = h.editor->findChild<BanglaNumberPicker *>("durationValue");
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    processEvents();
    for (auto *cell : box->grid()->findChildren<QToolButton *>("numberCell")) {
        if (cell->isVisibleTo(box->grid()) && cell->text() == QStringLiteral("১৪")) {
            QTest::mousePress(cell, Qt::LeftButton);
            break;
        }
    }
    processEvents();
    EXPECT_EQ(h.written.last().duration, QStringLiteral("১৪ দিন"));
    QTest::mouseClick(box, Qt::LeftButton);
    box->insert(QStringLiteral("৫"));
    QTest::keyClick(box, Qt::Key_Return);
    processEvents();
    EXPECT_EQ(h.written.last().duration, QStringLiteral("৫ দিন"));
}

TEST(MedicineEditComponent, SuppositoryQuantitiesComeFromTheGrid)
{
    Harness h;
    Medicine supp = line("Supp.", "Supp. Napa", "");
    supp.quantity.clear();
    h.open(supp);
    auto *button = h.editor->findChild<DoseQuantityButton *>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton); // opening an empty quantity means one
    processEvents();
    EXPECT_EQ(h.editor->draft().rows.first().quantity, QStringLiteral("১"));
    EXPECT_EQ(h.editor->draft().rows.first().unitType, QStringLiteral("টি"));
    ASSERT_TRUE(button->grid());
    const auto cells = button->grid()->cells();
    ASSERT_EQ(cells.size(), 49); // 48 quantities and the cell for one's own
    EXPECT_EQ(cells.at(47).label, QStringLiteral("৩৫"));
    button->grid()->onPressed(cells.at(7));
    processEvents();
    EXPECT_EQ(h.editor->draft().rows.first().quantity, QStringLiteral("২ ১/২"));
    EXPECT_EQ(h.written.last().schedules.first()->getDisplayString().contains(QStringLiteral("২ ১/২")), true);
}

// ---- with the doctor's memories ----

class MedicineEditMemoryTest : public MedicineStoreFixture
{
protected:
    void SetUp() override
    {
        session.begin("7");
        openNames = {"dose_memory_user_7", "derived_dose_defaults_user_7", "generic_dose_overrides_user_7",
                     "multi_medicine_memory_user_7"};
        build();
    }

    void build()
    {
        doses = std::make_unique<DoseMemoryService>(deps());
        lookup = std::make_unique<MedicineDoseLookup>(MedicineDoseLookup::Deps{*doses, [] {}});
        derived = std::make_unique<DerivedDoseStore>(deps());
        generics = std::make_unique<GenericDoseDefaultService>(
            GenericDoseDefaultService::Deps{deps(), [] { return std::optional<QString>(); }});
        resolver = std::make_unique<DefaultDoseResolver>(
            DefaultDoseResolver::Deps{*doses, *lookup, *derived, *generics, [this] { return now; }});
        combinations = std::make_unique<MultiMedicineMemoryService>(deps());
        advice = std::make_unique<MedicineAdviceService>(
            StoreDeps{*opener, session, []() -> QCoro::Task<QByteArray> { co_return QByteArray(32, '\x5a'); },
                      [this] { return now; }});
        run(advice->init());
        memory = std::make_unique<MedicineLineMemory>(MedicineLineMemory::Deps{
            *doses, *derived, *generics, *resolver, *combinations, *advice, [this] { return now; }});
    }

    void TearDown() override { settle(); }

    // The memory work the editors started has finished.
    void settle() { ASSERT_TRUE(waitUntil([&] { return memory->running() == 0; })); }

    void restart()
    {
        settle();
        memory.reset();
        advice.reset();
        combinations.reset();
        resolver.reset();
        generics.reset();
        derived.reset();
        lookup.reset();
        doses.reset();
        reopenEngine();
        build();
    }

    DoctorSessionHolder session;
    std::unique_ptr<DoseMemoryService> doses;
    std::unique_ptr<MedicineDoseLookup> lookup;
    std::unique_ptr<DerivedDoseStore> derived;
    std::unique_ptr<GenericDoseDefaultService> generics;
    std::unique_ptr<DefaultDoseResolver> resolver;
    std::unique_ptr<MultiMedicineMemoryService> combinations;
    std::unique_ptr<MedicineAdviceService> advice;
    std::unique_ptr<MedicineLineMemory> memory;
};

TEST_F(MedicineEditMemoryTest, ADefaultDoseFillsAnEmptyLineButNeverARealOnceDailyDose)
{
    {
        Harness h;
        h.open(line("Tab.", "Tab. Napa", "2+0+2", "৫ দিন"), false, nullptr, memory.get());
        h.editor->addAdvice(QStringLiteral("খাবারের পরে"));
        settle();
        const DoseMemory remembered = run(doses->getDosesForMedicine("Tab._Napa")).first();
        run(doses->setAsDefault("Tab._Napa", remembered));
    }
    restart();

    Harness empty;
    empty.open(line("Tab.", "Tab. Napa", ""), false, nullptr, memory.get());
    ASSERT_TRUE(waitUntil([&] { return !empty.written.isEmpty(); }));
    EXPECT_EQ(timing(empty.written.last(), 0), (QList<int>{2, 0, 2}));
    EXPECT_EQ(empty.written.last().duration, "৫ দিন");
    EXPECT_EQ(empty.written.last().advice, "খাবারের পরে");

    Harness once;
    once.open(line("Tab.", "Tab. Napa", "1+0+0"), false, nullptr, memory.get());
    for (int i = 0; i < 20; ++i)
        processEvents();
    EXPECT_TRUE(once.written.isEmpty());
    EXPECT_EQ(once.editor->draft().rows.first().scheduleValues, (QList<int>{1, 0, 0}));
    once.editor->setSlot(0, 2, 1, QString());
    processEvents();
    ASSERT_EQ(once.written.size(), 1);
    EXPECT_EQ(timing(once.written.last(), 0), (QList<int>{1, 0, 1}));
}

TEST_F(MedicineEditMemoryTest, RomanisedTypingOffersBanglaAndEnterKeepsItAsCustomAdvice)
{
    Harness h;
    ASSERT_FALSE(h.bangla.isBanglaMode());
    h.open(line("Tab.", "Tab. Napa", "1+0+1"), false, nullptr, memory.get());
    AdviceSection *section = h.editor->adviceSection();
    QWidget *field = section->field()->editor();
    field->setFocus();
    QTest::keyClicks(field, "khabar");
    section->flushSearch();

    const QStringList expected = PhoneticBanglaService::instance().getSuggestions("khabar");
    ASSERT_FALSE(expected.isEmpty());
    QListWidget *options = section->options();
    ASSERT_GT(options->count(), 0);
    EXPECT_EQ(options->item(0)->data(Qt::UserRole).toString(), expected.first());

    Q_EMIT options->itemClicked(options->item(0));
    EXPECT_EQ(section->field()->text(), expected.first());
    QTest::keyClick(section->field()->editor(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !h.editor->draft().advice.isEmpty(); }));

    EXPECT_EQ(h.editor->draft().advice, QStringList{expected.first()});
    EXPECT_TRUE(advice->getCustomAdvice().contains(expected.first()));
    const auto chips = h.editor->findChildren<QToolButton *>("adviceChip");
    ASSERT_EQ(chips.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return !h.written.isEmpty(); }));
    EXPECT_EQ(h.written.last().advice, expected.first());
    EXPECT_NE(h.editor->window()->findChild<QLabel *>("adviceToast"), nullptr);
}

TEST_F(MedicineEditMemoryTest, AdviceTakenOffTheLineIsNoLongerTheMedicinesRemembered)
{
    Harness h;
    h.open(line("Tab.", "Tab. Napa", "1+0+1"), false, nullptr, memory.get());
    h.editor->addAdvice(QStringLiteral("খাবারের পরে"));
    h.editor->addAdvice(QStringLiteral("রাতে"));
    settle();
    ASSERT_TRUE(memory->rememberedAdvice("Tab. Napa").contains(QStringLiteral("খাবারের পরে")));

    h.editor->removeAdvice(QStringLiteral("খাবারের পরে"));
    settle();
    EXPECT_EQ(memory->rememberedAdvice("Tab. Napa"), QStringList{QStringLiteral("রাতে")});
}

TEST_F(MedicineEditMemoryTest, CustomAdviceThatCannotBeStoredIsNeitherAddedNorConfirmed)
{
    // The advice store of a doctor whose boxes were never opened keeps nothing.
    DoctorSessionHolder other;
    other.begin("8");
    MedicineAdviceService closed(StoreDeps{*opener, other, []() -> QCoro::Task<QByteArray> {
                                               co_return QByteArray(32, '\x5a');
                                           },
                                           [this] { return now; }});
    MedicineLineMemory unstored(
        MedicineLineMemory::Deps{*doses, *derived, *generics, *resolver, *combinations, closed, [this] { return now; }});
    Harness h;
    h.open(line("Tab.", "Tab. Napa", "1+0+1"), false, nullptr, &unstored);
    h.editor->addCustomAdvice(QStringLiteral("  নতুন পরামর্শ  "));
    ASSERT_TRUE(waitUntil([&] { return unstored.running() == 0; }));
    processEvents();
    EXPECT_TRUE(h.editor->draft().advice.isEmpty());
    EXPECT_TRUE(h.written.isEmpty());
    EXPECT_EQ(h.editor->window()->findChild<QLabel *>("adviceToast"), nullptr);
}

} // namespace orvanta::test
