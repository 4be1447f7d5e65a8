#include "models/prescription/patient_print_header_config.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/print/patient_print_header_prefs.h"
#include "services/config/preferences.h"
#include "services/session/doctor_session_holder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace orvanta;
using F = PatientPrintFieldId;

namespace {

class PatientPrintHeaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
        doctor.begin(QStringLiteral("A"));
        PatientPrintHeaderConfig::listenable().publish(PatientPrintHeaderConfig());
    }

    DoctorScopedPrefs scoped() const { return DoctorScopedPrefs(Preferences::instance(), doctor); }
    void store(const char *text) const
    {
        scoped().setString("print_patient_header_layout_v1", QString::fromUtf8(text));
    }

    test::TempDir dir;
    DoctorSessionHolder doctor;
};

QList<F> idsOfRow(const PatientPrintHeaderRow &row)
{
    QList<F> out;
    for (const auto &f : row.fields())
        out.append(f.id());
    return out;
}

TEST_F(PatientPrintHeaderTest, NothingStoredLoadsTheDefaultLayout)
{
    const auto config = test::run(PatientPrintHeaderPrefs::load(scoped()));
    ASSERT_EQ(config.rows().size(), 2);
    EXPECT_EQ(idsOfRow(config.rows()[0]), (QList<F>{F::name, F::age, F::date, F::patientId}));
    EXPECT_EQ(config.rows()[0].fields()[0].widthPercent(), 30);
    EXPECT_EQ(idsOfRow(config.rows()[1]), (QList<F>{F::address, F::phone}));
    EXPECT_EQ(config.unusedFields(), (QList<F>{F::gender, F::email, F::occupation, F::referredBy}));
    EXPECT_EQ(config.dialogPrimaryExtras(), QList<F>{F::address});
    EXPECT_EQ(PatientPrintHeaderConfig::listenable().value(), config);
}

TEST_F(PatientPrintHeaderTest, UnusableTextsGiveTheDefaultLayout)
{
    const char *texts[] = {
        "not json",
        "[1,2]",
        R"({"rows": [], "customLabels": {"name": "Patient"}})",
        R"({"rows": "x"})",
        R"({"rows": [{"fields": [{"id": "age", "widthPercent": "40"}]}]})",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        store(text);
        EXPECT_EQ(test::run(PatientPrintHeaderPrefs::load(scoped())), PatientPrintHeaderConfig());
    }
}

TEST_F(PatientPrintHeaderTest, LenientElementsAndLabels)
{
    store(R"({"rows": [7, {"fields": ["x", {"id": "Name"}, {"id": "email", "widthPercent": 40}, {"id": "name", "widthPercent": null}]},
                      {"fields": "none"}],
              "customLabels": {"patientId": "  ID no.  ", "age": "   ", "phone": null}})");
    const auto config = test::run(PatientPrintHeaderPrefs::load(scoped()));
    ASSERT_EQ(config.rows().size(), 2);
    EXPECT_EQ(idsOfRow(config.rows()[0]), (QList<F>{F::name, F::email, F::name}));
    EXPECT_EQ(config.rows()[0].fields()[0].widthPercent(), 25);
    EXPECT_EQ(config.rows()[0].fields()[1].widthPercent(), 40);
    EXPECT_TRUE(config.rows()[1].fields().isEmpty());
    EXPECT_EQ(config.customLabels(), (PatientPrintHeaderConfig::Labels{{"patientId", "ID no."}}));
    EXPECT_EQ(config.labelFor(F::patientId), QStringLiteral("ID no."));
    EXPECT_EQ(config.labelFor(F::age), QStringLiteral("Age"));

    const auto cleared = config.withCustomLabel(F::patientId, "   ");
    EXPECT_EQ(cleared.labelFor(F::patientId), QStringLiteral("P.ID"));
    EXPECT_EQ(cleared.rows(), config.rows());
}

TEST_F(PatientPrintHeaderTest, SaveStoresPerDoctorAndPublishes)
{
    int notified = 0;
    QObject context;
    QObject::connect(&PatientPrintHeaderConfig::listenable(), &PatientPrintHeaderConfigListenable::changed, &context,
                     [&notified] { ++notified; });

    const PatientPrintHeaderConfig layout(
        {PatientPrintHeaderRow({PatientPrintFieldPlacement(F::referredBy, 100)})}, {});
    const auto labelled = layout.withCustomLabel(F::referredBy, " Ref ");
    test::run(PatientPrintHeaderPrefs::save(scoped(), labelled));
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(PatientPrintHeaderConfig::listenable().value(), labelled);

    // Publishing an equal layout again does not notify.
    EXPECT_EQ(test::run(PatientPrintHeaderPrefs::load(scoped())), labelled);
    EXPECT_EQ(notified, 1);

    doctor.begin(QStringLiteral("B"));
    EXPECT_EQ(test::run(PatientPrintHeaderPrefs::load(scoped())), PatientPrintHeaderConfig());
    EXPECT_EQ(notified, 2);
}

TEST_F(PatientPrintHeaderTest, JsonFormAndRoundTrip)
{
    const PatientPrintHeaderConfig plain;
    EXPECT_FALSE(plain.toJson().contains("customLabels"));
    const auto labelled = plain.withCustomLabel(F::name, "Patient");
    const QJsonObject json = labelled.toJson();
    EXPECT_EQ(json.value("customLabels").toObject().value("name"), QJsonValue("Patient"));
    EXPECT_EQ(json.value("rows").toArray()[0].toObject().value("fields").toArray()[3].toObject().value("id"),
              QJsonValue("patientId"));
    EXPECT_EQ(PatientPrintHeaderConfig::fromJson(QJsonDocument::fromJson(QJsonDocument(json).toJson()).object()),
              labelled);
}

TEST(PatientPrintFieldId, ParseIsExact)
{
    EXPECT_EQ(tryParsePatientPrintFieldId("referredBy"), F::referredBy);
    EXPECT_FALSE(tryParsePatientPrintFieldId("Name"));
    EXPECT_EQ(label(F::referredBy), QStringLiteral("Referred By"));
    EXPECT_EQ(toString(F::patientId), QStringLiteral("PatientPrintFieldId.patientId"));
}

} // namespace
