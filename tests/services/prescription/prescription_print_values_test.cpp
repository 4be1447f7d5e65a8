// The values handed to the print preview and the share PDF, computed from the workspace.
#include "services/prescription/prescription_print_values.h"
#include "services/prescription/prescription_workspace_state.h"

#include <gtest/gtest.h>

using namespace orvanta;
namespace ppv = orvanta::prescription_print_values;

namespace {

class PrintValuesTest : public ::testing::Test
{
protected:
    PrescriptionWorkspaceState state{{.meaningfulContent = [](const QJsonObject &) { return false; }}};
    PrintValueInputs inputs{.doctorName = QString("Dr. Karim"),
                            .doctorRegistration = QString("A-1234"),
                            .doctorSubtitle = QString("MBBS"),
                            .printVisibility = {{"history", false}},
                            .showGenericName = true,
                            .today = QDate(2026, 3, 14)};
};

TEST_F(PrintValuesTest, PatientBlockAndStandIns)
{
    state.setPatientInfo(PrescriptionPatientInfo("Rahim Uddin", "", "", "2026-03-14", ""));
    const auto v = ppv::forPrint(state, inputs);
    EXPECT_EQ(v.age, "N/A");
    EXPECT_EQ(v.patientId, "N/A");
    EXPECT_EQ(v.patientName, "Rahim Uddin");
    EXPECT_EQ(v.gender, QString("")) << "an unknown sex prints nothing, never a guess";
    EXPECT_EQ(v.date, "14/03/2026");
    EXPECT_TRUE(v.printMedicines) << "absent from the visibility map: printed";
    EXPECT_EQ(v.doctorRegistration, "A-1234");
}

TEST_F(PrintValuesTest, FollowUpDiscountPlanAndNotes)
{
    state.setFollowUpDate(QDateTime(QDate(2026, 3, 21), QTime()), QString("21/3/2026|7|দিন"));
    auto v = ppv::forPrint(state, inputs);
    EXPECT_EQ(v.followUpDate, "21/3/2026|7|দিন") << "the encoded text when set";
    state.setFollowUpDate(QDateTime(QDate(2026, 3, 21), QTime()), std::nullopt);
    EXPECT_EQ(ppv::forPrint(state, inputs).followUpDate, "21/03/2026");

    state.setDiscount(false, QString("100"));
    EXPECT_FALSE(ppv::forPrint(state, inputs).discountAmount);
    state.setDiscount(true, QString(""));
    EXPECT_FALSE(ppv::forPrint(state, inputs).discountAmount);
    state.setDiscount(true, QString("100"));
    EXPECT_EQ(ppv::forPrint(state, inputs).discountAmount, "100");

    EXPECT_EQ(ppv::planLines("• Rest\n\n-  Fluids\n*Paracetamol\n  "), (QStringList{"Rest", "Fluids", "Paracetamol"}));
    EXPECT_FALSE(ppv::noteLines(""));
    EXPECT_EQ(ppv::noteLines(" a \n\n b"), (QStringList{" a ", " b"}));

    state.setFollowUpItems({"CBC"});
    state.setRecordIdentity(QString("r1"), QString("uuid-1"), QString("ORX:1"));
    v = ppv::forPrint(state, inputs);
    EXPECT_EQ(v.qrString, "ORX:1");
    EXPECT_EQ(v.followUpItems, QStringList{"CBC"});
    EXPECT_TRUE(v.showGenericName);
    const auto shared = ppv::forShare(state, inputs);
    EXPECT_FALSE(shared.qrString) << "share leaves the QR text to the builder";
    EXPECT_FALSE(shared.followUpItems);
    EXPECT_FALSE(shared.showGenericName);
    EXPECT_EQ(shared.prescriptionUuid, "uuid-1");
}

TEST_F(PrintValuesTest, HistorySectionsPrintFromTheirItems)
{
    const auto item = [](std::initializer_list<std::pair<QString, QVariant>> pairs) {
        ClinicalEntry e;
        for (const auto &[k, v] : pairs)
            e.insert(k, v);
        return e;
    };
    ClinicalData c;
    c.history = "typed history";
    c.comorbidities = "typed comorbidities";
    c.otNotes = "\u2022 Hernia repair\n\u2022 Appendicectomy";
    c.historyData = ClinicalEntryList{
        item({{"name", "Hypertension"}, {"forField", "general"}, {"icdCode", "BA00"}}),
        item({{"name", "Smoking: Current"}}),
        item({{"name", "Alcohol: Past"}, {"excludeFromPrint", true}}),
        item({{"name", "Hernia repair"}, {"details", QVariantMap{{"ot_procedure", "Hernia repair"}}}}),
        item({{"name", "Appendicectomy"},
              {"excludeFromPrint", true},
              {"details", QVariantMap{{"ot_procedure", "Appendicectomy"}}}}),
    };
    state.setClinicalData(c);

    auto v = ppv::forPrint(state, inputs);
    EXPECT_EQ(v.history,
              QString("Past Medical History:\n\u2022 Hypertension [ICD-11: BA00]\n"
                      "Personal History:\n\u2022 Smoking: Current"));
    EXPECT_EQ(v.comorbidities, std::nullopt) << "inside the history unless they stand alone";
    EXPECT_EQ(v.otNote, QStringList{"Hernia repair"}) << "a note excluded from print is not printed";

    inputs.comorbiditiesStandalone = true;
    inputs.historyGroupSubheadings = false;
    v = ppv::forPrint(state, inputs);
    EXPECT_EQ(v.history, QString("\u2022 Smoking: Current"));
    EXPECT_EQ(v.comorbidities, QString("\u2022 Hypertension [ICD-11: BA00]"));

    // Typed text without items still prints.
    c.historyData.reset();
    state.setClinicalData(c);
    v = ppv::forPrint(state, inputs);
    EXPECT_EQ(v.history, QString("typed history"));
    EXPECT_EQ(v.comorbidities, QString("typed comorbidities"));
    EXPECT_EQ(v.otNote, (QStringList{"Hernia repair", "Appendicectomy"}));
}

} // namespace
