// The Similar, Generic and Drug Info pages: the manufacturer filter, the order of makers, the
// label sections, the sources offered (none that would need a key nothing keeps), and the
// newest lookup winning.
#include "widgets/medicine/medicine_info_drug_tab.h"
#include "widgets/medicine/medicine_info_similar_tab.h"
#include "widgets/medicine/medicine_info_presets_tab.h"

#include <QJsonArray>

#include "support/test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

MedicineData row(QString brand, QString generic, QString maker)
{
    return MedicineData("Tab.", std::move(brand), std::move(generic), "500 mg", std::move(maker), "");
}

QStringList makers(const MedicineInfoSimilarTab::Groups &groups)
{
    QStringList out;
    for (const auto &g : groups)
        out.append(g.first + ":" + QString::number(g.second.size()));
    return out;
}

TEST(MedicineInfoPages, SimilarBrandsFilterByMakerOrName)
{
    const MedicineInfoSimilarTab::Groups loaded{
        {"acme", {row("Napa", "Paracetamol", "acme")}},
        {"Beximco", {row("Napa Extra", "Paracetamol + Caffeine", "Beximco"), row("Ace", "Paracetamol", "Beximco")}},
        {"Acme", {row("Fast", "Paracetamol", "Acme")}},
    };
    const auto sorted = MedicineInfoSimilarTab::sortedByManufacturer(loaded);
    EXPECT_EQ(makers(sorted), (QStringList{"Acme:1", "Beximco:2", "acme:1"})) << "code-unit order: capitals first";
    EXPECT_EQ(makers(MedicineInfoSimilarTab::filtered(sorted, "BEX")), QStringList{"Beximco:2"})
        << "a maker that matches keeps all its rows";
    EXPECT_EQ(makers(MedicineInfoSimilarTab::filtered(sorted, "caff")), QStringList{"Beximco:1"});
    EXPECT_EQ(makers(MedicineInfoSimilarTab::filtered(sorted, "")), makers(sorted));

    MedicineInfoSimilarTab noCatalogue(nullptr, Medicine{}, {});
    EXPECT_TRUE(waitUntil([&] { return !noCatalogue.isLoading(); }));
    EXPECT_EQ(noCatalogue.findChild<QLabel *>("similarEmpty")->text(), "No similar medicines found");

    Medicine m;
    m.genericName = "Paracetamol";
    MedicineInfoGenericTab generic(m);
    QStringList values;
    for (auto *v : generic.findChildren<QLabel *>("genericInfoValue"))
        values.append(v->text());
    EXPECT_EQ(values, (QStringList{"Paracetamol", "— Not available —", "— Not available —"}));
}

class ScriptedDrugInfo : public DrugInformationService
{
public:
    QCoro::Task<std::optional<DrugInformation>> fetchDrugInfo(QString name, DrugInfoSource source) override
    {
        asked.append(menuLabel(source));
        if (source == DrugInfoSource::rxNormEnhanced) {
            DrugInformation info;
            info.genericName = "acetaminophen";
            info.boxedWarning = {"Liver damage"};
            info.pregnancy = {};
            info.nursingMothers = {"Passes into milk"};
            info.warnings = {"• one", "• two"};
            co_return info;
        }
        Q_UNUSED(name);
        co_return std::nullopt;
    }
    QStringList asked;
};

TEST(MedicineInfoPages, DrugInfoOffersQueriedSourcesAndShowsTheLabel)
{
    ScriptedDrugInfo service;
    MedicineInfoDrugTab tab(&service, "Paracetamol (Oral)");
    auto *menu = tab.findChild<QComboBox *>("drugInfoSource");
    QStringList labels;
    for (int i = 0; i < menu->count(); ++i)
        labels.append(menu->itemText(i));
    EXPECT_FALSE(labels.join('|').contains("DrugBank"));
    EXPECT_FALSE(labels.join('|').contains("Custom API"));

    ASSERT_TRUE(waitUntil([&] { return !tab.findChildren<QWidget *>("drugInfoSection").isEmpty(); }));
    QStringList titles;
    for (auto *s : tab.findChildren<QWidget *>("drugInfoSection"))
        titles.append(s->property("title").toString());
    EXPECT_EQ(titles, (QStringList{"BLACK BOX WARNING", "Warnings & Precautions"}))
        << "no pregnancy card without pregnancy paragraphs";
    EXPECT_TRUE(tab.findChild<QLabel *>("drugInfoSimilarNote"));

    tab.selectSource(DrugInfoSource::openFdaDirect);
    auto *stack = tab.findChild<QStackedWidget *>();
    ASSERT_TRUE(waitUntil([&] { return stack->currentWidget()->objectName() == "drugInfoNothing"; }));
    auto *retry = tab.findChild<QPushButton *>("drugInfoTryRxNorm");
    EXPECT_TRUE(retry->isVisibleTo(&tab));
    retry->click();
    EXPECT_EQ(tab.selectedSource(), DrugInfoSource::rxNormEnhanced);

    EXPECT_EQ(MedicineInfoDrugTab::sectionText({"• a", "b"}), "• a\nb");
    EXPECT_EQ(MedicineInfoDrugTab::sectionText({"a\n\n\n", "b"}), "a\n\nb");
}

// One list of protocols for the editor and the dialog: twice daily is morning and night, and
// "then" marks every phase after the first.
TEST(MedicineInfoPages, ProtocolsBecomeTheEditorsSchedules)
{
    const auto bd = MedicineInfoPresetsTab::scheduleDataFromProtocol(*DosingProtocols::builtIn("generic_bd_5d"), "Tab.", false);
    ASSERT_EQ(bd.size(), 1);
    EXPECT_EQ(bd.first().value("timing").toArray(), (QJsonArray{1, 0, 1}));
    const auto tb = MedicineInfoPresetsTab::scheduleDataFromProtocol(*DosingProtocols::builtIn("anti_tb_standard"), "Tab.", false);
    ASSERT_EQ(tb.size(), 2);
    EXPECT_FALSE(tb.at(0).value("show_tarapor").toBool());
    EXPECT_TRUE(tb.at(1).value("show_tarapor").toBool());
    EXPECT_EQ(tb.at(1).value("duration_value").toString(), QStringLiteral("৪"));

    QStringList picked;
    Medicine m;
    m.id = "row-1";
    m.type = "Tab.";
    MedicineInfoPresetsTab page({.medicine = m, .onDoseSelected = [&](const DoseMemory &d) {
                                    picked.append(d.medicineId + ":" + QString::number(d.scheduleData.size()));
                                }},
                                nullptr);
    page.choose(*DosingProtocols::builtIn("h_pylori_triple"));
    EXPECT_EQ(picked, QStringList{"row-1:3"}) << "without an apply action the protocol is handed over as a dose";

    DoseDefault dflt;
    dflt.form = "tablet";
    dflt.advice = "খাবার পরে";
    dflt.diseaseVariants = {DoseVariant{"Fever", "জ্বর", QJsonObject{{"type", "tablet"}, {"timing", QJsonArray{1, 1, 1}}}, ""}};
    page.setGenericDefault(ResolvedDefault{dflt, false});
    const auto variants = page.findChildren<QWidget *>("presetVariant");
    ASSERT_EQ(variants.size(), 1);
    picked.clear();
    QList<DoseMemory> doses;
    MedicineInfoPresetsTab withVariant({.medicine = m, .onDoseSelected = [&](const DoseMemory &d) { doses.append(d); }},
                                       nullptr);
    withVariant.setGenericDefault(ResolvedDefault{dflt, false});
    withVariant.chooseVariant(dflt.diseaseVariants.first());
    ASSERT_EQ(doses.size(), 1);
    EXPECT_EQ(doses.first().advice, "খাবার পরে") << "the default's advice when the variant has none";
    EXPECT_EQ(doses.first().scheduleData.size(), 1);
}

} // namespace
} // namespace orvanta::test
