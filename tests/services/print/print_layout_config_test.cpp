#include "models/json_error.h"
#include "services/print/clinical_bullet_prefs.h"
#include "services/print/medicine_field_gap_prefs.h"
#include "services/print/print_layout_prefs.h"
#include "models/prescription/medicine_field_gap_settings.h"
#include "models/prescription/print_layout_config.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/config/preferences.h"
#include "services/session/doctor_session_holder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace orvanta;

namespace {

class PrintLayoutConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
        doctor.begin(QStringLiteral("7"));
    }

    static Preferences &prefs() { return Preferences::instance(); }
    DoctorScopedPrefs scoped() const { return DoctorScopedPrefs(prefs(), doctor); }
    QString k(const char *bare) const { return scoped().key(QLatin1String(bare)); }
    PrintLayoutConfig::Values load() const { return test::run(PrintLayoutPrefs::load(scoped())).values(); }

    test::TempDir dir;
    DoctorSessionHolder doctor;
};

QStringList ids(const QList<MedicineColumnConfig> &columns)
{
    QStringList out;
    for (const auto &c : columns)
        out.append(c.id());
    return out;
}

TEST_F(PrintLayoutConfigTest, NothingStoredGivesTheDefaults)
{
    const auto v = load();
    EXPECT_EQ(v.pageWidth, 21);
    EXPECT_EQ(v.pageHeight, 29.7);
    EXPECT_EQ(v.marginTop, 3);
    EXPECT_EQ(v.marginBottom, 3);
    EXPECT_EQ(v.marginLeft, 1.5);
    EXPECT_EQ(v.marginRight, 0.8);
    EXPECT_EQ(v.leftColumnWidth, 7);
    EXPECT_EQ(v.leftSectionFontSize, 9);
    EXPECT_EQ(v.headerFontSize, 12);
    EXPECT_EQ(v.footerFontSize, 8);
    EXPECT_EQ(v.englishFont, PrintFontFamily::notoSans);
    EXPECT_EQ(v.banglaFont, PrintFontFamily::notoSans);
    EXPECT_EQ(v.lineStyle, LineStyleType::solid);
    EXPECT_EQ(v.lineThickness, 0.5);
    EXPECT_FALSE(v.showVerticalLine || v.showHorizontalLine || v.showOuterBorder || v.showSectionUnderlines);
    EXPECT_TRUE(v.qrEnabled);
    EXPECT_EQ(v.qrSize, 2);
    EXPECT_EQ(v.qrPosition, QStringLiteral("bottom-right"));
    EXPECT_EQ(v.signaturePosition, QStringLiteral("bottom-right"));
    EXPECT_EQ(v.clinicalBulletStyle, ClinicalBulletStyle::dash);
    EXPECT_EQ(v.clinicalBulletSize, ClinicalBulletSize::small);
    EXPECT_EQ(v.medicineGapAfterDosage, 30);
    EXPECT_EQ(v.medicineGapAfterDuration, 20);
    EXPECT_EQ(v.medicineGapAfterAdvice, 20);
    EXPECT_EQ(v.medicineColumns, MedicineColumnConfig::defaultColumns());
    EXPECT_FALSE(v.showHistory);
    EXPECT_FALSE(v.showNotes);
    EXPECT_TRUE(v.showChiefComplaint && v.showAdvice && v.showPlan && v.showOtNote);
    EXPECT_EQ(v.planPlacement, QStringLiteral("left"));
    EXPECT_EQ(v.planHeaderText, QStringLiteral("Surgical Plan"));
    EXPECT_EQ(v.rightSectionOrder, (QStringList{"medicines", "advice", "signature"}));
    EXPECT_EQ(v.leftSectionOrder.size(), 15);
}

TEST_F(PrintLayoutConfigTest, StoredValuesAreReadPerDoctor)
{
    prefs().setDouble(k("print_page_width"), 14.8);
    prefs().setBool(k("print_show_outer_border"), true);
    prefs().setString(k("qr_position"), "custom");
    prefs().setInt(k("print_english_font_index"), 2);
    EXPECT_EQ(load().pageWidth, 14.8);

    doctor.begin(QStringLiteral("8"));
    const auto other = load();
    EXPECT_EQ(other.pageWidth, 21);
    EXPECT_FALSE(other.showOuterBorder);
    EXPECT_EQ(other.qrPosition, QStringLiteral("bottom-right"));

    doctor.begin(QStringLiteral("7"));
    const auto mine = load();
    EXPECT_TRUE(mine.showOuterBorder);
    EXPECT_EQ(mine.qrPosition, QStringLiteral("custom"));
    EXPECT_EQ(mine.englishFont, PrintFontFamily::solaimanLipi);
}

TEST_F(PrintLayoutConfigTest, NobodySignedInReadsBareKeys)
{
    doctor.end();
    prefs().setDouble("print_margin_top", 1);
    EXPECT_EQ(load().marginTop, 1);
}

TEST_F(PrintLayoutConfigTest, EnumIndexesAreClampedButTheColourIndexIsNot)
{
    struct Case
    {
        int lineStyle, banglaFont, separator, bulletStyle, bulletSize;
        LineStyleType expLine;
        PrintFontFamily expFont;
        PatientInfoSeparatorStyle expSep;
        ClinicalBulletStyle expBullet;
        ClinicalBulletSize expSize;
    };
    const Case cases[] = {
        {7, 9, 4, 9, 3, LineStyleType::dotted, PrintFontFamily::notoSerifBengali, PatientInfoSeparatorStyle::none,
         ClinicalBulletStyle::arrow, ClinicalBulletSize::large},
        {-1, -5, -1, -2, -1, LineStyleType::solid, PrintFontFamily::notoSans, PatientInfoSeparatorStyle::line,
         ClinicalBulletStyle::none, ClinicalBulletSize::small},
        {1, 3, 2, 1, 1, LineStyleType::dashed, PrintFontFamily::nikosh, PatientInfoSeparatorStyle::boxNameOnly,
         ClinicalBulletStyle::dot, ClinicalBulletSize::medium},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lineStyle);
        prefs().setInt(k("print_line_style"), c.lineStyle);
        prefs().setInt(k("print_bangla_font_index"), c.banglaFont);
        prefs().setInt(k("print_patient_info_separator"), c.separator);
        prefs().setInt(k("prescription_clinical_bullet_style"), c.bulletStyle);
        prefs().setInt(k("prescription_clinical_bullet_size"), c.bulletSize);
        const auto v = load();
        EXPECT_EQ(v.lineStyle, c.expLine);
        EXPECT_EQ(v.banglaFont, c.expFont);
        EXPECT_EQ(v.patientInfoSeparator, c.expSep);
        EXPECT_EQ(v.clinicalBulletStyle, c.expBullet);
        EXPECT_EQ(v.clinicalBulletSize, c.expSize);
    }
    prefs().setInt(k("print_line_color_index"), 9);
    EXPECT_EQ(load().lineColorIndex, 9);
}

TEST_F(PrintLayoutConfigTest, BulletPrefsPreferTheScreenKeyAndWriteBoth)
{
    prefs().setInt(k("print_clinical_bullet_style"), 3);
    EXPECT_EQ(ClinicalBulletPrefs::readStyle(scoped()), ClinicalBulletStyle::arrow);
    prefs().setInt(k("prescription_clinical_bullet_style"), 1);
    EXPECT_EQ(ClinicalBulletPrefs::readStyle(scoped()), ClinicalBulletStyle::dot);
    EXPECT_FALSE(ClinicalBulletPrefs::readSizeIndex(scoped()));

    test::run(ClinicalBulletPrefs::writeSize(scoped(), ClinicalBulletSize::large));
    EXPECT_EQ(prefs().getInt(k("prescription_clinical_bullet_size")), 2);
    EXPECT_EQ(prefs().getInt(k("print_clinical_bullet_size")), 2);
    test::run(ClinicalBulletPrefs::writeStyle(scoped(), ClinicalBulletStyle::none));
    EXPECT_EQ(prefs().getInt(k("print_clinical_bullet_style")), 0);
    EXPECT_EQ(load().clinicalBulletStyle, ClinicalBulletStyle::none);
}

TEST_F(PrintLayoutConfigTest, GapsAreClampedOnReadAndWrite)
{
    prefs().setDouble(k("print_medicine_gap_after_dosage"), 100);
    prefs().setDouble(k("print_medicine_gap_after_advice"), 1);
    const auto print = MedicineFieldGapPrefs::loadPrint(scoped());
    EXPECT_EQ(print, MedicineFieldGapSettings(80, 20, 4));
    EXPECT_EQ(load().medicineGapAfterDosage, 80);

    test::run(MedicineFieldGapPrefs::saveScreen(scoped(), MedicineFieldGapSettings(2, 50, 81)));
    EXPECT_EQ(prefs().getDouble(k("prescription_medicine_gap_after_dosage")), 4);
    EXPECT_EQ(prefs().getDouble(k("prescription_medicine_gap_after_advice")), 80);
    EXPECT_EQ(MedicineFieldGapPrefs::loadScreen(scoped()), MedicineFieldGapSettings(4, 50, 80));
    // The print gaps are a separate set.
    EXPECT_EQ(MedicineFieldGapPrefs::loadPrint(scoped()).afterDuration(), 20);
}

TEST_F(PrintLayoutConfigTest, MedicineColumnTextsThatFallBackToTheDefaults)
{
    const char *texts[] = {
        "",
        "[]",
        "not json",
        R"({"id":"medicine"})",
        R"([{"id":"medicine","label":"M","width":1,"order":0}])",
        R"([{"id":"medicine","label":"M","labelBn":"m","width":"1","order":0}])",
        R"([{"id":"medicine","label":"M","labelBn":"m","width":1,"order":0.5}])",
        R"([3])",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(PrintLayoutConfig::decodeMedicineColumns(QString::fromUtf8(text)),
                  MedicineColumnConfig::defaultColumns());
    }
}

TEST_F(PrintLayoutConfigTest, MedicineColumnsAreSortedStablyAndRoundTrip)
{
    QList<MedicineColumnConfig> stored{
        {"duration", "Duration", "d", 80, 3, false},
        {"medicine", "Medicine", "m", 180, 1},
        {"advice", "Advice", "a", 100, 2},
        {"dosage", "Dosage", "x", 150.5, 1},
    };
    QJsonArray array;
    for (const auto &c : stored)
        array.append(c.toJson());
    prefs().setString(k("medicine_column_settings"), QString::fromUtf8(QJsonDocument(array).toJson()));

    const auto columns = load().medicineColumns;
    EXPECT_EQ(ids(columns), (QStringList{"medicine", "dosage", "advice", "duration"}));
    EXPECT_EQ(columns[1].width(), 150.5);
    EXPECT_FALSE(columns[3].isVisible());
}

TEST_F(PrintLayoutConfigTest, ColumnVisibilityToleratesMissingAndNull)
{
    auto column = MedicineColumnConfig::fromJson(
        QJsonDocument::fromJson(R"({"id":"a","label":"A","labelBn":"b","width":5,"order":2,"isVisible":null})")
            .object());
    EXPECT_TRUE(column.isVisible());
    EXPECT_EQ(column.width(), 5.0);
    EXPECT_THROW(MedicineColumnConfig::fromJson(
                     QJsonDocument::fromJson(R"({"id":"a","label":"A","labelBn":"b","width":5,"order":2,"isVisible":"no"})")
                         .object()),
                 FormatError);

    const auto changed = column.copyWith(7, false);
    EXPECT_EQ(changed.order(), 7);
    EXPECT_FALSE(changed.isVisible());
    EXPECT_EQ(changed.id(), column.id());
    EXPECT_EQ(changed.width(), column.width());
}

TEST_F(PrintLayoutConfigTest, CopyWithReplacesOnlyTheSectionOrders)
{
    prefs().setDouble(k("qr_x"), 3.5);
    const auto config = test::run(PrintLayoutPrefs::load(scoped()));
    const auto copy = config.copyWith(QStringList{"notes"});
    EXPECT_EQ(copy.values().leftSectionOrder, QStringList{"notes"});
    EXPECT_EQ(copy.values().rightSectionOrder, config.values().rightSectionOrder);
    EXPECT_EQ(copy.values().qrX, 3.5);
}

TEST(PrintLayoutEnums, NamesAndLabels)
{
    EXPECT_EQ(familyName(PrintFontFamily::notoSerifBengali), QStringLiteral("NotoSerifBengali"));
    EXPECT_EQ(label(PrintFontFamily::kalpurush), QStringLiteral("Default Bangla"));
    EXPECT_EQ(toString(PrintFontFamily::nikosh), QStringLiteral("PrintFontFamily.nikosh"));
    EXPECT_EQ(toString(ClinicalBulletSize::medium), QStringLiteral("ClinicalBulletSize.medium"));
    EXPECT_EQ(label(LineStyleType::dotted), QStringLiteral("Dotted"));
}

} // namespace
