// The medicine line editor's frame: the collapsed summary in the doctor's column order with
// leaders between its parts, expanding, the name display switches and the pre-medication link.

#include "widgets/medicine/medicine_edit_component.h"

#include "services/text/bangla_input_provider.h"
#include "services/text/phonetic_bangla_service.h"
#include "widgets/medicine/dose_text_label.h"
#include "widgets/medicine/medicine_card_parts.h"
#include "widgets/medicine/medicine_collapsed_view.h"
#include "widgets/medicine/medicine_edit_fonts.h"
#include "widgets/medicine/medicine_edit_header.h"

#include "support/test_support.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

Medicine twoPhaseLine()
{
    Medicine m;
    m.id = "m1";
    m.type = "Tab.";
    m.name = "Tab. Napa (Paracetamol)";
    m.genericName = "Paracetamol";
    m.dosage = "2+0+0|টি|৭ দিন||1+0+0|টি|৫ দিন";
    m.advice = "খাবারের পরে";
    return m;
}

QVariantMap column(const char *id, int order, bool visible = true)
{
    return {{"id", id}, {"label", id}, {"labelBn", id}, {"width", 1.0}, {"order", order}, {"isVisible", visible}};
}

struct Shell
{
    BanglaInputProvider bangla;
    QList<bool> reported;
    int premedClicks = 0;
    std::unique_ptr<MedicineEditComponent> editor;

    void open(const Medicine &m, std::optional<QList<QVariantMap>> columns, MedicineEditComponent::Inputs inputs = {})
    {
        MedicineEditComponent::Deps deps{bangla, PhoneticBanglaService::instance()};
        if (columns) {
            deps.columnSettings = [columns]() -> QCoro::Task<QList<QVariantMap>> { co_return *columns; };
        }
        MedicineEditComponent::Hooks hooks;
        hooks.onExpandedChanged = [this](bool e) { reported.append(e); };
        hooks.onPremedication = [this](MedicineEditComponent &) { ++premedClicks; };
        inputs.medicine = m;
        inputs.initiallyExpanded = false;
        editor = std::make_unique<MedicineEditComponent>(deps, inputs, std::move(hooks));
        editor->resize(900, 400);
        editor->show();
        processEvents();
    }
    MedicineCollapsedView *collapsed() const { return editor->findChild<MedicineCollapsedView *>("collapsedSummary"); }
    // Each shown row as its parts' fields, leaders as "-".
    QStringList rowShapes() const
    {
        QStringList out;
        for (QWidget *row : collapsed()->findChildren<QWidget *>("collapsedRow")) {
            QStringList shape;
            for (QObject *o : row->children()) {
                if (o->objectName() == "collapsedPart")
                    shape.append(o->property("field").toString());
                else if (qobject_cast<MedicineFieldLeader *>(o))
                    shape.append("-");
            }
            out.append(shape.join(' '));
        }
        return out;
    }
};

} // namespace

TEST(MedicineEditShell, CollapsedRowsFollowTheDoctorsColumnsWithLeadersBetweenParts)
{
    struct Case
    {
        const char *name;
        std::optional<QList<QVariantMap>> columns;
        QStringList shapes;
    };
    const Case cases[] = {
        {"no settings source", std::nullopt, {"dosage - advice - duration", "dosage - duration"}},
        {"stored columns",
         QList<QVariantMap>{column("medicine", 0), column("dosage", 1), column("duration", 2), column("advice", 3)},
         {"dosage - duration - advice", "dosage - duration"}},
        {"advice hidden",
         QList<QVariantMap>{column("dosage", 0), column("advice", 1, false), column("duration", 2)},
         {"dosage - duration", "dosage - duration"}},
        {"unreadable settings keep the built-in order",
         QList<QVariantMap>{QVariantMap{{"id", "dosage"}}},
         {"dosage - advice - duration", "dosage - duration"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Shell s;
        s.open(twoPhaseLine(), c.columns);
        EXPECT_EQ(s.rowShapes(), c.shapes);
        EXPECT_TRUE(s.collapsed()->rowTexts().at(1).startsWith("তারপর "));
    }
}

TEST(MedicineEditShell, ExpandingByTheDoctorIsReportedAndByTheOwnerIsNot)
{
    Shell s;
    s.open(twoPhaseLine(), std::nullopt);
    ASSERT_TRUE(s.collapsed()->isVisible());
    QTest::mouseClick(s.collapsed(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(s.editor->isExpanded());
    EXPECT_FALSE(s.collapsed()->isVisible());
    EXPECT_EQ(s.reported, QList<bool>{true});

    s.editor->setExpanded(false); // the owner's change
    s.editor->findChild<QToolButton *>("expandToggle")->click();
    EXPECT_EQ(s.reported, (QList<bool>{true, true}));

    // A click on the name expands a collapsed editor only.
    s.editor->setExpanded(false);
    QTest::mouseClick(s.editor->findChild<QLabel *>("medicineName"), Qt::LeftButton);
    QTest::mouseClick(s.editor->findChild<QLabel *>("medicineName"), Qt::LeftButton);
    EXPECT_EQ(s.reported, (QList<bool>{true, true, true}));
}

TEST(MedicineEditShell, ARepeatingLineEndsWithItsCycle)
{
    Shell s;
    Medicine repeating = twoPhaseLine();
    repeating.repeatCycleCount = 3;
    s.open(repeating, std::nullopt);
    EXPECT_EQ(s.collapsed()->findChild<QLabel *>("collapsedCycle"), nullptr); // no phase repeats yet
    s.editor->setRepeatCycle(true);
    processEvents();
    EXPECT_EQ(s.collapsed()->rowTexts().last(), "এভাবে ৩ চক্র");
    EXPECT_EQ(s.collapsed()->findChild<QLabel *>("collapsedCycle")->text(), "এভাবে ৩ চক্র");
}

TEST(MedicineEditShell, TheNameFollowsTheDisplaySwitches)
{
    struct Case
    {
        bool genericFirst;
        bool showOtherName;
        const char *shown;
    };
    const Case cases[] = {
        {false, true, "Napa (Paracetamol) (Paracetamol)"},
        {false, false, "Napa"},
        {true, true, "Paracetamol (Tab. Napa (Paracetamol))"},
        {true, false, "Paracetamol"},
    };
    Shell s;
    s.open(twoPhaseLine(), std::nullopt);
    for (const Case &c : cases) {
        s.editor->setNameDisplay(c.genericFirst, c.showOtherName);
        EXPECT_EQ(s.editor->findChild<MedicineEditHeader *>()->nameText(), QString::fromUtf8(c.shown))
            << c.genericFirst << c.showOtherName;
    }
}

TEST(MedicineEditShell, ThePremedicationLinkShowsOnlyWhenOffered)
{
    Shell s;
    s.open(twoPhaseLine(), std::nullopt);
    auto *link = s.editor->findChild<QToolButton *>("medicine_premed_link");
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->isVisible());

    s.editor->setPremedication(true, false);
    EXPECT_TRUE(link->isVisible());
    EXPECT_EQ(link->toolTip(), "Link as premedication");
    link->click();
    EXPECT_EQ(s.premedClicks, 1);
    s.editor->setPremedication(true, true);
    EXPECT_EQ(link->toolTip(), "Edit premedication link");
}

TEST(MedicineEditShell, DoseTextsStackTheirFractionsAndKeepOtherTextAsWords)
{
    using P = DoseTextLabel::Piece;
    auto word = [](const char *w, bool space) { return P{{QString::fromUtf8(w), {}, {}}, space}; };
    auto frac = [](const char *whole, const char *n, const char *d, bool space) {
        return P{{QString::fromUtf8(whole), QString::fromUtf8(n), QString::fromUtf8(d)}, space};
    };
    struct Case
    {
        const char *text;
        QList<P> pieces;
    };
    const Case cases[] = {
        {"তারপর ১/২+০+১ ১/২ টি",
         {word("তারপর", false), frac("", "১", "২", true), word("+০+", false), frac("১", "১", "২", false),
          word("টি", true)}},
        {"2 1/2 tab", {frac("2", "1", "2", false), word("tab", true)}},
        // Dates and rates are no doses.
        {"১২/০৫/২০২৪ মি.লি./ঘণ্টা", {word("১২/০৫/২০২৪", false), word("মি.লি./ঘণ্টা", true)}},
        {"দিনে  ২ বার", {word("দিনে", false), word("২", true), word("বার", true)}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DoseTextLabel::pieces(QString::fromUtf8(c.text)), c.pieces) << c.text;

    // A narrow label wraps at blanks onto two lines at most.
    DoseTextLabel label("তারপর ১/২+০+১ ১/২ টি দিনে ২ বার খাবারের পরে", QFont(), Qt::black, 2);
    const int oneLine = label.heightForWidth(2000);
    EXPECT_EQ(label.heightForWidth(60), 2 * oneLine);
}

TEST(MedicineEditShell, BanglaTextTakesTheBanglaFace)
{
    const struct
    {
        const char *text;
        const char *family;
    } cases[] = {
        {"Take 2 tablets", "ProductSans"},
        {"Take ২ tablets", "SolaimanLipi"},
        {"খাবারের পরে", "SolaimanLipi"},
        {"", "ProductSans"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MedicineEditFonts::familyForText(QString::fromUtf8(c.text)), c.family) << c.text;
    EXPECT_EQ(MedicineEditFonts::familiesForText("x").mid(1),
              (QStringList{"SolaimanLipi", "Kalpurush", "NotoSansBengali", "HindSiliguri"}));
}

} // namespace orvanta::test
