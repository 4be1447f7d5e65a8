#include "models/prescription/clinical_list_marker.h"
#include "services/print/clinical_list_marker_cache.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/config/preferences.h"
#include "services/print/section_settings_bus.h"
#include "services/session/doctor_session_holder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class MarkerCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
        doctor.begin(QStringLiteral("A"));
        _cache = std::make_unique<ClinicalListMarkerCache>(
            ClinicalListMarkerCache::Deps{Preferences::instance(), doctor, bus});
    }
    ClinicalListMarkerCache &cache() { return *_cache; }
    QString k(const char *bare) const
    {
        return DoctorScopedPrefs(Preferences::instance(), doctor).key(QLatin1String(bare));
    }

    test::TempDir dir;
    DoctorSessionHolder doctor;
    SectionSettingsBus bus;

private:
    std::unique_ptr<ClinicalListMarkerCache> _cache;
};

TEST_F(MarkerCacheTest, LoadsOncePerDoctor)
{
    EXPECT_EQ(cache().bulletStyle(), ClinicalBulletStyle::dash);
    EXPECT_EQ(cache().bulletSize(), ClinicalBulletSize::small);
    EXPECT_FALSE(cache().loadedScope());

    int notified = 0;
    QObject context;
    QObject::connect(&cache(), &ClinicalListMarkerCache::changed, &context, [&notified] { ++notified; });

    Preferences::instance().setInt(k("prescription_clinical_bullet_style"), 1);
    Preferences::instance().setBool(k("prescription_show_medicine_field_leader"), false);
    test::run(cache().ensureLoaded());
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(cache().loadedScope(), QStringLiteral("u_A_"));
    EXPECT_EQ(cache().bulletStyle(), ClinicalBulletStyle::dot);
    EXPECT_FALSE(cache().showMedicineFieldLeader());

    test::run(cache().ensureLoaded());
    EXPECT_EQ(notified, 1) << "same doctor: no second load";

    doctor.begin(QStringLiteral("B"));
    test::run(cache().ensureLoaded());
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(cache().bulletStyle(), ClinicalBulletStyle::dash);
    EXPECT_TRUE(cache().showMedicineFieldLeader());
}

TEST_F(MarkerCacheTest, SettersStoreThenNotifyCacheBeforeBus)
{
    QStringList order;
    QObject context;
    QObject::connect(&cache(), &ClinicalListMarkerCache::changed, &context, [this, &order] {
        order.append(Preferences::instance().getInt(k("print_clinical_bullet_style")) ? "cache+stored" : "cache");
    });
    QObject::connect(&bus, &SectionSettingsBus::changed, &context, [&order] { order.append("bus"); });

    test::run(cache().setBulletStyle(ClinicalBulletStyle::arrow));
    EXPECT_EQ(order, (QStringList{"cache+stored", "bus"}));
    EXPECT_EQ(Preferences::instance().getInt(k("prescription_clinical_bullet_style")), 3);
    EXPECT_EQ(Preferences::instance().getInt(k("print_clinical_bullet_style")), 3);
}

TEST_F(MarkerCacheTest, GapsStayUnclampedUntilReload)
{
    test::run(cache().setMedicineFieldGaps(MedicineFieldGapSettings(100, 20, 20)));
    EXPECT_EQ(cache().medicineFieldGaps().afterDosage(), 100);
    test::run(cache().reload());
    EXPECT_EQ(cache().medicineFieldGaps().afterDosage(), 80);
}

TEST(ClinicalListMarker, ShapesBySizeStyleAndCompactness)
{
    using St = ClinicalBulletStyle;
    using Sz = ClinicalBulletSize;
    struct Case
    {
        bool compact;
        Sz size;
        St style;
        double width, height, gap;
    };
    const Case cases[] = {
        {true, Sz::medium, St::dot, 7.82, 7.82, 6},
        {false, Sz::small, St::dot, 5.5, 5.5, 7},
        {true, Sz::large, St::dash, 15, 4, 6},
        {false, Sz::large, St::dash, 15, 4, 7},
        {false, Sz::medium, St::dash, 11, 2.75, 7},
        {true, Sz::large, St::arrow, 18.4, 18.4, 4},
        {false, Sz::small, St::arrow, 11, 11, 5},
        {false, Sz::large, St::none, 0, 0, 7},
        {true, Sz::large, St::none, 0, 0, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(toString(c.style) + " " + toString(c.size) + (c.compact ? " compact" : "")).toStdString());
        const auto shape = ClinicalListMarker::buildMarker(c.compact, c.size, c.style);
        EXPECT_NEAR(shape.width, c.width, 1e-9);
        EXPECT_NEAR(shape.height, c.height, 1e-9);
        EXPECT_EQ(shape.rightGap, c.gap);
    }
}

} // namespace
