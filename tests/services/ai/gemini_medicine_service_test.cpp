// Medicine suggestions from the managed AI on the local test backend: the answer is read, a
// failure is reported as one (not as "no suggestions"), and the request carries clinical texts
// but nothing that names the patient.
#include "services/ai/gemini_medicine_service.h"

#include "services/ai/managed_ai_fixture.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

class GeminiMedicineServiceTest : public ManagedAiFixture
{
protected:
    AiMedicineSuggestionResult ask(QStringList complaints, QVariantMap exam = {})
    {
        return run(service.suggestMedicines(complaints, {"Acute pharyngitis"}, exam, {"Smoker"}));
    }
    FakeManagedAiState &ai() { return backend.state<FakeManagedAiState>(); }

    GeminiMedicineService service{{api, [this] { return backend.origin(); }}};
};

TEST_F(GeminiMedicineServiceTest, SuggestionsAreReadAndKept)
{
    ai().answer = R"(```json
[{"generic_name": "Amoxicillin", "brand_name": "Moxacil", "dosage_form": "Capsule", "strength": "500 mg",
  "dosage": "1+1+1", "duration": "7 days", "advice": "After meals"},
 {"note": "not a medicine"}]
```)";
    const auto result = ask({"Sore throat"});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    ASSERT_EQ(result.suggestions.size(), 1);
    EXPECT_EQ(result.suggestions[0].brandName, "Moxacil");
    EXPECT_EQ(result.suggestions[0].duration, "7 days");
    EXPECT_EQ(service.currentSuggestions().size(), 1);
}

TEST_F(GeminiMedicineServiceTest, AFailureIsReportedAndKeepsTheEarlierSuggestions)
{
    ai().answer = R"([{"generic_name": "Amoxicillin"}])";
    ASSERT_TRUE(ask({"Sore throat"}).ok);
    backend.failNext("POST", "/api/v1/ai/chat", FakeFailure::withStatus(503));
    const auto failed = ask({"Sore throat"});
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.error.startsWith(GeminiMedicineService::kFailed));
    ai().answer = "I cannot help with that.";
    EXPECT_FALSE(ask({"Sore throat"}).ok);
    EXPECT_EQ(service.currentSuggestions().size(), 1);
}

TEST_F(GeminiMedicineServiceTest, TheRequestCarriesClinicalTextsOnly)
{
    const QVariantMap exam{{"bp", "120/80"}, {"pulse", "88"}, {"patient_name", "Rahima Begum"},
                           {"phone", "01711000000"}};
    ask({"Sore throat"}, exam);
    ASSERT_EQ(ai().requests.size(), 1);
    const QString sent = QString::fromUtf8(QJsonDocument(ai().requests[0]).toJson());
    EXPECT_TRUE(sent.contains("Sore throat"));
    EXPECT_TRUE(sent.contains("bp: 120/80"));
    EXPECT_TRUE(sent.contains("Acute pharyngitis"));
    EXPECT_FALSE(sent.contains("Rahima"));
    EXPECT_FALSE(sent.contains("01711000000"));

    EXPECT_TRUE(run(service.suggestMedicines({}, {}, {}, {})).ok);
    EXPECT_EQ(ai().requests.size(), 1) << "no context, no request";
}

} // namespace
} // namespace orvanta::test
