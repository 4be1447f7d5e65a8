// How a medicine line is named in the list and the editor's header.

#include "services/medicine/medicine_list_display_settings.h"

#include "models/medicine/medicine.h"
#include "services/config/preferences.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

Medicine line(QString name, QString generic)
{
    Medicine m;
    m.name = std::move(name);
    m.genericName = std::move(generic);
    return m;
}

TEST(MedicineListDisplaySettings, NamesAndSubtitles)
{
    const struct
    {
        const char *name, *generic;
        bool genericAsPrimary, subtitle;
        const char *primary;
        const char *parenthetical; // nullptr: none
    } cases[] = {
        {"Tab. Napa", "Paracetamol", false, true, "Napa", "Paracetamol"},
        {"Tab. Napa", "", false, true, "Napa", nullptr},
        {"Napa (Paracetamol)", "Paracetamol", false, false, "Napa", nullptr},
        {"Napa (500 mg)", "Paracetamol", false, false, "Napa", nullptr},
        {"Napa (500 mg) (Paracetamol)", "Paracetamol", false, false, "Napa", nullptr},
        {"Ace (Paracetamol+Caffeine.)", "Paracetamol+Caffeine.", false, false, "Ace", nullptr},
        {"Cap. Seclo 20", "  ", true, true, "Seclo 20", "Cap. Seclo 20"},
        {"Cap. Seclo 20", "Omeprazole", true, true, "Omeprazole", "Cap. Seclo 20"},
    };
    for (const auto &c : cases) {
        const Medicine m = line(QString::fromUtf8(c.name), QString::fromUtf8(c.generic));
        EXPECT_EQ(MedicineListDisplaySettings::primaryName(m, c.genericAsPrimary, c.subtitle),
                  QString::fromUtf8(c.primary))
            << c.name;
        const auto sub = MedicineListDisplaySettings::subtitleParenthetical(m, c.genericAsPrimary, c.subtitle);
        EXPECT_EQ(sub.has_value(), c.parenthetical != nullptr) << c.name;
        if (sub && c.parenthetical)
            EXPECT_EQ(*sub, QString::fromUtf8(c.parenthetical)) << c.name;
    }

    TempDir dir;
    Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
    EXPECT_TRUE(MedicineListDisplaySettings::loadShowGenericSubtitle(Preferences::instance()));
    Preferences::instance().setBool(MedicineListDisplaySettings::kShowGenericSubtitleKey, false);
    EXPECT_FALSE(MedicineListDisplaySettings::loadShowGenericSubtitle(Preferences::instance()));
}

} // namespace
} // namespace orvanta::test
