// The advice lines under the medicines, over the real workspace state: editing keeps its line
// while others are removed, blank edits are not saved, translation takes the whole list and
// Undo puts it back, a failed translation changes nothing and says so.
#include "widgets/medicine/medicine_list_advice.h"

#include "services/advice/advice_translation_service.h"
#include "services/config/preferences.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/text/bangla_input_provider.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace orvanta::test {
namespace {

class AdviceLinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::useFileForTesting(dir.file("prefs.ini"));
        translation = std::make_unique<AdviceTranslationService>(AdviceTranslationService::Deps{
            Preferences::instance(),
            [this](QStringList lines, AdviceLanguage) -> QCoro::Task<std::optional<QStringList>> {
                asked = lines;
                if (fail)
                    co_return std::nullopt;
                QStringList out;
                for (const QString &l : lines)
                    out.append("EN " + l);
                co_return out;
            }});
        advice = std::make_unique<MedicineListAdvice>(MedicineListAdvice::Deps{
            state, bangla, translation.get(), {}, nullptr, [this](const QString &m) { toasts.append(m); }});
        advice->show();
    }

    // Rows replaced by a redraw go on the next turn; look only at the live ones.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QPushButton *button(const QString &name)
    {
        settle();
        return advice->findChild<QPushButton *>(name);
    }
    PhoneticAutocompleteField *editor()
    {
        settle();
        return advice->findChild<PhoneticAutocompleteField *>("adviceEditor");
    }

    TempDir dir;
    PrescriptionWorkspaceState state{{.meaningfulContent = [](const QJsonObject &) { return true; }}};
    BanglaInputProvider bangla;
    std::unique_ptr<AdviceTranslationService> translation;
    std::unique_ptr<MedicineListAdvice> advice;
    QStringList asked;
    QStringList toasts;
    bool fail = false;
};

TEST_F(AdviceLinesTest, EditingFollowsItsLineAndBlankTextIsNotSaved)
{
    state.setAdvice({"পানি খাবেন", "বিশ্রাম", "তেল খাবেন না"});
    advice->startEditing(2);
    advice->removeLine(0);
    EXPECT_EQ(advice->editingIndex(), 1) << "the editor stays on its line";
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->text(), "তেল খাবেন না");

    editor()->setText("   ");
    QTest::mouseClick(button("adviceSave"), Qt::LeftButton);
    EXPECT_EQ(advice->editingIndex(), 1) << "a blank line is not saved";
    EXPECT_FALSE(toasts.isEmpty()) << "and the doctor is told why";
    editor()->setText("  তেল কম খাবেন ");
    QTest::mouseClick(button("adviceSave"), Qt::LeftButton);
    EXPECT_EQ(state.adviceLines(), (QStringList{"বিশ্রাম", "তেল কম খাবেন"}));
    EXPECT_EQ(advice->editingIndex(), std::nullopt);

    advice->startEditing(0);
    advice->removeLine(0);
    EXPECT_EQ(advice->editingIndex(), std::nullopt) << "removing the edited line closes the editor";
}

TEST_F(AdviceLinesTest, TranslationReplacesTheLinesAndUndoRestoresThem)
{
    state.setAdvice({"পানি খাবেন", "  ", "বিশ্রাম"});
    advice->setLanguage("en");
    EXPECT_EQ(Preferences::instance().getString("advice_translate_lang"), QString("en"));
    run(advice->translate());
    EXPECT_EQ(asked, (QStringList{"পানি খাবেন", "বিশ্রাম"}));
    EXPECT_EQ(state.adviceLines(), (QStringList{"EN পানি খাবেন", "EN বিশ্রাম"}));
    EXPECT_EQ(toasts.last(), "Advice translated to English.");
    QTest::mouseClick(button("adviceUndo"), Qt::LeftButton);
    EXPECT_EQ(state.adviceLines(), (QStringList{"পানি খাবেন", "  ", "বিশ্রাম"}));

    fail = true;
    run(advice->translate());
    EXPECT_EQ(state.adviceLines(), (QStringList{"পানি খাবেন", "  ", "বিশ্রাম"}));
    EXPECT_EQ(toasts.last(), "Could not translate advice to English — check your AI connection or internet.");
}

} // namespace
} // namespace orvanta::test
