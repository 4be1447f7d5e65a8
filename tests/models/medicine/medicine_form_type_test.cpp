#include "models/medicine/medicine_form_type.h"

#include "models/medicine/medicine_form_helpers.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
} // namespace

TEST(MedicineFormType, CatalogueOrderAndEntries)
{
    const auto &all = MedicineFormType::all();
    ASSERT_EQ(all.size(), 51);

    struct Row
    {
        int index;
        const char *code, *nameEn, *nameBn, *category, *unit;
    };
    // Spot rows across the catalogue, each category and the odd units among them.
    const Row rows[] = {
        {0, "Tab.", "Tablet", "ট্যাবলেট", "oral", "টি"},
        {11, "Sachet", "Sachet/Powder", "স্যাশে/গুঁড়া", "oral", "প্যাকেট"},
        {13, "Sol.", "Solution", "সলিউশন", "oral", "চামচ"},
        {16, "Inj.", "Injection", "ইনজেকশন", "injection", "অ্যাম্পুল"},
        {18, "Microdrip", "Microdrip Set", "মাইক্রোড্রিপ", "injection", "ব্যাগ"},
        {24, "Insulin", "Insulin Pen", "ইনসুলিন পেন", "injection", "ইউনিট"},
        {30, "Topical Spray", "Topical Spray", "বাহ্যিক স্প্রে", "topical", "প্রয়োগ"},
        {34, "Eye Oint.", "Eye Ointment", "চোখের মলম", "ophthalmic", "প্রয়োগ"},
        {36, "Ear Drops", "Ear Drops", "কানের ড্রপ", "otic", "ফোঁটা"},
        {41, "Rotacaps", "Rotacaps", "রোটাক্যাপস", "respiratory", "পাফ"},
        {44, "Enema", "Enema", "এনিমা", "rectal", "টি"},
        {48, "Vag. Pessary", "Vaginal Pessary", "যোনি পেসারি", "vaginal", "টি"},
        {49, "Patch", "Transdermal Patch", "ত্বকের প্যাচ", "topical", "টি"},
        {50, "Gargle", "Gargle/Mouthwash", "গার্গল/মাউথওয়াশ", "oral", "মি.লি."},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.index);
        const MedicineFormType &f = all.at(r.index);
        EXPECT_EQ(f.code, u(r.code));
        EXPECT_EQ(f.nameEn, u(r.nameEn));
        EXPECT_EQ(f.nameBn, u(r.nameBn));
        EXPECT_EQ(f.category, u(r.category));
        EXPECT_EQ(f.defaultUnit, u(r.unit));
        // The unit a line of the form starts with in the editor is the catalogue's.
        EXPECT_EQ(MedicineFormHelpers::getDefaultUnitForForm(f.code), f.defaultUnit);
        EXPECT_EQ(MedicineFormHelpers::getDefaultUnitForForm(f.nameEn), f.defaultUnit);
    }

    // Every entry names one of the nine categories, and no code repeats.
    QStringList codes;
    for (const MedicineFormType &f : all) {
        EXPECT_TRUE(MedicineFormType::categories().contains(f.category)) << f.code.toStdString();
        EXPECT_FALSE(codes.contains(f.code)) << f.code.toStdString();
        codes.append(f.code);
    }
}

TEST(MedicineFormType, Lookups)
{
    EXPECT_EQ(MedicineFormType::categories(),
              (QStringList{u("oral"), u("injection"), u("topical"), u("ophthalmic"), u("otic"), u("nasal"),
                           u("respiratory"), u("rectal"), u("vaginal")}));

    struct Category
    {
        const char *name;
        int count;
        const char *first, *last;
    };
    const Category categories[] = {
        {"oral", 17, "Tab.", "Gargle"},
        {"injection", 9, "Inj.", "Insulin"},
        {"topical", 9, "Cream", "Patch"},
        {"ophthalmic", 3, "Eye Drops", "Eye Gel"},
        {"otic", 1, "Ear Drops", "Ear Drops"},
        {"nasal", 3, "Nasal Spray", "Nasal Oint."},
        {"respiratory", 3, "Inhaler", "Nebulizer"},
        {"rectal", 2, "Supp.", "Enema"},
        {"vaginal", 4, "Vag. Tab.", "Vag. Pessary"},
    };
    int total = 0;
    for (const Category &c : categories) {
        SCOPED_TRACE(c.name);
        const auto list = MedicineFormType::getByCategory(u(c.name));
        ASSERT_EQ(list.size(), c.count);
        EXPECT_EQ(list.first().code, u(c.first));
        EXPECT_EQ(list.last().code, u(c.last));
        total += c.count;
    }
    EXPECT_EQ(total, 51);
    // "Patch" follows "Lacquer" although the catalogue lists it near the end.
    const auto topical = MedicineFormType::getByCategory(u("topical"));
    EXPECT_EQ(topical.at(topical.size() - 2).code, u("Lacquer"));
    EXPECT_TRUE(MedicineFormType::getByCategory(u("Oral")).isEmpty());
    EXPECT_TRUE(MedicineFormType::getByCategory(QString()).isEmpty());

    struct Lookup
    {
        const char *text;
        const char *code; // nullptr: none
    };
    const Lookup lookups[] = {
        {"tab.", "Tab."},     {"TAB.", "Tab."},           {"Syrup", "Syp."},
        {"syrup", "Syp."},    {"eye drops", "Eye Drops"}, {"Sachet/Powder", "Sachet"},
        {"Tablet ", nullptr}, {"Tab", nullptr},           {"", nullptr},
        {"ট্যাবলেট", nullptr},
    };
    for (const Lookup &l : lookups) {
        SCOPED_TRACE(l.text);
        const auto found = MedicineFormType::getByCode(u(l.text));
        EXPECT_EQ(found ? found->code : QString(), l.code ? u(l.code) : QString());
    }
}
