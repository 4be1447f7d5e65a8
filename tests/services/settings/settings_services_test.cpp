#include "services/settings/reference_manufacturer_service.h"
#include "services/settings/small_settings_services.h"

#include "models/json_error.h"
#include "services/config/app_folders.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/config/preferences.h"
#include "services/session/doctor_session_holder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace orvanta;
using orvanta::test::run;

namespace {

class SettingsServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
        AppFolders::setRootForTesting(dir.path());
    }
    DoctorSettingsDeps settingsDeps() { return {Preferences::instance(), doctor}; }

    orvanta::test::TempDir dir;
    DoctorSessionHolder doctor;
};

TEST_F(SettingsServicesTest, CompanyNamesMatchAfterNormalisation)
{
    std::optional<QString> preferred = QStringLiteral("Square Pharmaceuticals Ltd.");
    const auto isReference = [&preferred](const QString &company) {
        return ReferenceManufacturerService::companyMatches(preferred, company);
    };
    struct Case
    {
        const char *company;
        bool match;
    };
    const Case cases[] = {
        {"SQUARE   pharmaceuticals ltd", true}, // case, white space, suffixes
        {"Square Pharma", true},
        {"square, pharmaceuticals limited.", true},
        {"Square Formulations", true},           // first word of 6 shared
        {"Beximco Pharmaceuticals Ltd.", false},
        {"", false},                              // an unnamed company is no manufacturer
        {"Pharma Ltd.", false},                   // normalises to empty text
    };
    for (const Case &c : cases)
        EXPECT_EQ(isReference(QString::fromUtf8(c.company)), c.match) << c.company;

    // A shared first word of 2 characters is not enough.
    preferred = QStringLiteral("AB Labs");
    EXPECT_FALSE(isReference(QStringLiteral("AB Chemicals")));
    // Removal works inside words, on both sides alike: "Princeton" loses "inc".
    EXPECT_EQ(ReferenceManufacturerService::normalizeCompanyName(QStringLiteral("Princeton Pvt. Ltd.")),
              QStringLiteral("preton"));
    preferred.reset();
    EXPECT_FALSE(isReference(QStringLiteral("Square")));
}

TEST_F(SettingsServicesTest, SideRailDefaultFallsBackToAppointment)
{
    SideRailDefaultService sideRail(settingsDeps());
    EXPECT_EQ(run(sideRail.getDefaultMenu()), QStringLiteral("Appointment"));
    doctor.begin(QStringLiteral("7"));
    run(sideRail.setDefaultMenu(QStringLiteral("Patients")));
    EXPECT_EQ(run(sideRail.getResolvedDefault({QStringLiteral("Appointment"), QStringLiteral("Patients")})),
              QStringLiteral("Patients"));
    EXPECT_EQ(run(sideRail.getResolvedDefault({QStringLiteral("Dashboard"), QStringLiteral("Appointment")})),
              QStringLiteral("Appointment"));
    EXPECT_EQ(SideRailDefaultService::resolve(QStringLiteral("Patients"), {QStringLiteral("Dashboard")}),
              QStringLiteral("Dashboard"));
    EXPECT_EQ(SideRailDefaultService::resolve(QStringLiteral("Patients"), {}), QStringLiteral("Appointment"));
    doctor.begin(QStringLiteral("8"));
    EXPECT_EQ(run(sideRail.getDefaultMenu()), QStringLiteral("Appointment")) << "per doctor";
}

TEST_F(SettingsServicesTest, IndoorSettingsNeverCrossDoctors)
{
    IndoorPrescriptionSettingsService indoor(settingsDeps());
    doctor.begin(QStringLiteral("1"));
    const IndoorPrescriptionSettings defaults = run(indoor.getSettings());
    EXPECT_EQ(defaults.fontSize(), 14);
    EXPECT_EQ(defaults.centerLineColor(), QStringLiteral("#1E293B"));
    IndoorPrescriptionSettings::Changes ch;
    ch.fontSize = 18;
    ch.institutionName = QStringLiteral("Ward 4");
    run(indoor.saveSettings(defaults.copyWith(ch)));
    EXPECT_EQ(run(indoor.getSettings()).fontSize(), 18);

    doctor.begin(QStringLiteral("2"));
    EXPECT_EQ(run(indoor.getSettings()), IndoorPrescriptionSettings())
        << "the second doctor never gets the first doctor's settings from memory";
    doctor.begin(QStringLiteral("1"));
    EXPECT_EQ(run(indoor.getSettings()).institutionName(), QStringLiteral("Ward 4"));

    doctor.begin(QStringLiteral("3"));
    DoctorScopedPrefs(Preferences::instance(), doctor)
        .setString(QStringLiteral("indoor_prescription_settings"), QStringLiteral("{not json"));
    EXPECT_THROW(run(indoor.getSettings()), FormatError);
}

TEST_F(SettingsServicesTest, LoginImageIsCopiedAndForgottenWhenItsFileGoes)
{
    const QString picked = dir.file(QStringLiteral("photo.jpg"));
    QFile f(picked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("JPEGDATA");
    f.close();
    LoginImageService images({Preferences::instance()});
    EXPECT_FALSE(run(images.getCustomImagePath()));
    ASSERT_TRUE(run(images.saveCustomImage(picked)));
    const auto path = run(images.getCustomImagePath());
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->endsWith(QStringLiteral("login_images/custom_login_image.png")));
    QFile copy(*path);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("JPEGDATA")) << "copied unchanged, whatever its format";
    copy.close();

    QFile::remove(*path);
    EXPECT_FALSE(run(images.getCustomImagePath()));
    EXPECT_TRUE(Preferences::instance().containsKey(QStringLiteral("custom_login_image_path")));
    EXPECT_TRUE(run(images.deleteCustomImage()));
    EXPECT_FALSE(Preferences::instance().containsKey(QStringLiteral("custom_login_image_path")));
    EXPECT_FALSE(run(images.saveCustomImage(dir.file(QStringLiteral("missing.png")))));
}

} // namespace
