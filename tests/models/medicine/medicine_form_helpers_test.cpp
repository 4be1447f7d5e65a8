// Dosage-form reading: panel category and default unit by catalogue code or by keywords at a
// word's start, and the form tests of the schedule grid.

#include "models/medicine/medicine_form_helpers.h"
#include "models/medicine/medicine_form_type.h"

#include <gtest/gtest.h>

using namespace orvanta;

TEST(MedicineFormHelpers, CategoryAndUnitOfFormTexts)
{
    struct Case
    {
        const char *form;
        const char *category;
        const char *unit;
    };
    const Case cases[] = {
        // Texts the keyword substrings got wrong.
        {"Clear Gel", "topical", "প্রয়োগ"},
        {"Infusion", "injection", "টি"},
        {"Normal Saline", "injection", "টি"},
        {"Syrup", "syrup", "চামচ"},
        {"Nasal Spray", "nasal", "চাপ"},
        {"Insulin", "injection", "ইউনিট"},
        {"Insulin Pen", "injection", "ইউনিট"},
        {"Drops", "nasal", "ফোঁটা"},
        // Order of the rules still decides.
        {"Eye Ointment", "nasal", "প্রয়োগ"},
        {"Vag. Tab.", "suppository", "টি"},
        {"Rotacap", "inhaler", "পাফ"},
        {"Oral Spray", "inhaler", "চাপ"},
        {"IV Infusion", "injection", "ব্যাগ"},
        {"Patch", "topical", "টি"},
        {"Oral Drops", "nasal", "ফোঁটা"},
        {"Sol.", "syrup", "চামচ"},
        {"Syp.", "syrup", "চামচ"},
        {"Sachet", "syrup", "প্যাকেট"},
        {"", "tablet", "টি"},
        // Schedule type codes a row may carry.
        {"injection_iv", "injection", "অ্যাম্পুল"},
        {"insulin", "injection", "ইউনিট"},
        {"drops", "nasal", "ফোঁটা"},
        {"spray", "inhaler", "পাফ"},
        {"suppository", "suppository", "টি"},
        {"patch", "topical", "টি"},
    };
    for (const Case &c : cases) {
        const QString form = QString::fromUtf8(c.form);
        EXPECT_EQ(MedicineFormHelpers::getFormCategory(form), QString::fromUtf8(c.category)) << c.form;
        EXPECT_EQ(MedicineFormHelpers::getDefaultUnitForForm(form), QString::fromUtf8(c.unit)) << c.form;
    }
}

TEST(MedicineFormHelpers, EveryCatalogueFormHasARow)
{
    // A code added to the catalogue without a row would fall back to keywords silently.
    for (const MedicineFormType &f : MedicineFormType::all()) {
        const QString byCode = MedicineFormHelpers::getFormCategory(f.code);
        EXPECT_EQ(MedicineFormHelpers::getFormCategory(f.nameEn), byCode) << f.code.toStdString();
        EXPECT_EQ(MedicineFormHelpers::getDefaultUnitForForm(f.nameEn),
                  MedicineFormHelpers::getDefaultUnitForForm(f.code));
    }
}

TEST(MedicineFormHelpers, FormTestsMatchWordStartsOnly)
{
    EXPECT_TRUE(MedicineFormHelpers::isIVInfusionForm("Infusion"));
    EXPECT_TRUE(MedicineFormHelpers::isIVInfusionForm("injection_iv"));
    EXPECT_FALSE(MedicineFormHelpers::isNasalOrDropsForm("Clear Gel"));
    EXPECT_TRUE(MedicineFormHelpers::isNasalOrDropsForm("Ear Drops"));
    EXPECT_TRUE(MedicineFormHelpers::isTopical("Oint."));
    EXPECT_TRUE(MedicineFormHelpers::isTopical("Clear Gel"));
    EXPECT_FALSE(MedicineFormHelpers::isTopical(""));
    EXPECT_FALSE(MedicineFormHelpers::isTopical("Tab."));
    EXPECT_TRUE(MedicineFormHelpers::isInsulinForm("Insulin Pen"));
    EXPECT_TRUE(MedicineFormHelpers::isSuppositoryForm("Vaginal Pessary"));
    EXPECT_TRUE(MedicineFormHelpers::isInjectionOrSprayForm("Nasal Spray"));
    EXPECT_EQ(MedicineFormHelpers::parseIntFromString("1২"), 12);
    EXPECT_EQ(MedicineFormHelpers::parseIntFromString("১/২"), 0);
    EXPECT_EQ(MedicineFormHelpers::parseIntFromString("-4"), -4);
}
