#include "models/appointment/linked_rx.h"
#include "models/patient/deep_link_patient_data.h"

#include <QUrl>

#include <gtest/gtest.h>

using namespace orvanta;

TEST(LinkedRx, ValidNumbersAreExactlyNineDigits)
{
    const std::pair<const char *, bool> cases[] = {
        {"  012345678 ", true}, {"123456789", true}, {"12345678", false}, {"1234567890", false},
        {"12345678a", false}, {"", false}, {"١٢٣٤٥٦٧٨٩", false}};  // Arabic-Indic digits are not ASCII
    for (const auto &[text, valid] : cases)
        EXPECT_EQ(LinkedRx::isValidRxNumber(QString::fromUtf8(text)), valid) << text;
}

TEST(LinkedRx, ExtractsTheNumberFromWhatWasTypedOrScanned)
{
    const std::pair<const char *, std::optional<QString>> cases[] = {
        {R"({"type":"rx_lookup","uuid":"123456789","app":"orvanta","v":2})", "123456789"},
        {R"({"type":"rx_lookup","uuid":"12","app":"orvanta","v":2})", "122"},
        {R"({"uuid":123456789})", "123456789"},
        {"{not json 42", "42"},
        {"Rx #123-456-789", "123456789"},
        {"abc", std::nullopt},
        {"   ", std::nullopt}};
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(LinkedRx::extractRxNumber(QString::fromUtf8(text)), expected) << text;
}

TEST(LinkedRx, FromBackendMap)
{
    const auto rx = LinkedRx::fromMap({{"prescription_uuid", QVariant::fromValue(nullptr)},
                                       {"rx_number", 123456789.0},
                                       {"patient_summary", "   "},
                                       {"date", " 2024-03-07 "},
                                       {"medicine_count", "3"},
                                       {"already_linked", true}});
    ASSERT_TRUE(rx);
    EXPECT_EQ(rx->rxNumber, "123456789");
    EXPECT_FALSE(rx->patientSummary);
    EXPECT_EQ(rx->date, "2024-03-07");
    EXPECT_FALSE(rx->diagnosis);
    EXPECT_EQ(rx->medicineCount, 3);
    EXPECT_TRUE(rx->alreadyLinked);

    const std::pair<QVariant, int> counts[] = {{3, 3}, {"three", 0}, {QVariant(), 0}};
    for (const auto &[value, expected] : counts)
        EXPECT_EQ(LinkedRx::fromMap({{"rx_number", "1"}, {"medicine_count", value}})->medicineCount, expected);
    for (const QVariant &notTrue : {QVariant("true"), QVariant(1)})
        EXPECT_FALSE(LinkedRx::fromMap({{"rx_number", "1"}, {"already_linked", notTrue}})->alreadyLinked);

    EXPECT_FALSE(LinkedRx::fromMap({{"date", "2024-03-07"}}));
    EXPECT_FALSE(LinkedRx::fromMap({{"prescriptionUuid", "  "}}));
    EXPECT_EQ(LinkedRx::fromMap({{"prescriptionUuid", "987654321"}}), LinkedRx::fromNumber("987654321"));
}

TEST(DeepLinkPatientData, ReadsOnlyTheQueryKeysItKnows)
{
    const auto d = DeepLinkPatientData::fromUri(QUrl("orvanta://rx/new?patient_id=P-1&name=Test%20Patient&x=1"));
    EXPECT_EQ(d.patientId, "P-1");
    EXPECT_EQ(d.name, "Test Patient");
    EXPECT_FALSE(d.appointmentId);
    EXPECT_FALSE(d.gender);
    EXPECT_EQ(d.toString().toStdString(),
              "DeepLinkPatientData(patientId: P-1, appointmentId: null, name: Test Patient, phone: null, age: null, "
              "gender: null)");
}
