// The canonical form label of a raw dosage form, one row per rule, and the generic keys of
// the default doses.

#include "services/medicine/dosage_form_resolver.h"
#include "services/medicine/generic_dose_default_service.h"
#include "services/medicine/generic_key_resolver.h"

#include "support/test_support.h"
#include "utils/asset_bundle.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

struct FormCase
{
    int rule;
    const char *form, *generic, *brand, *label;
};

TEST(DosageFormResolver, EachRuleInItsOrder)
{
    const FormCase cases[] = {
        {1, "Insulin Pen", "", "", "Insulin"},
        {1, "Injection", "insulin glargine", "", "Insulin"},
        {1, "", "", "Lantus Solostar", "Insulin"},
        {1, "Tablet", "", "Humulin R", "Insulin"},
        {2, "  tab. ", "", "", "Tab."},
        {2, "Inhaler", "", "", "Inhaler"},
        {3, "Tablet", "nitroglycerin sublingual spray", "", "Subl. Spray"},
        {4, "Spray", "", "GTN sublingual", "Subl. Spray"},
        {5, "Sublingual Spray", "", "", "Subl. Spray"},
        {6, "Sublingual Tablet", "", "", "Subl. Tab."},
        {7, "Buccal Tablet", "", "", "Buccal Tab."},
        {8, "Chewable Tablet", "", "", "Chew Tab."},
        {9, "Effervescent Tablet", "", "", "Effervescent"},
        {10, "Orally Disintegrating Tablet", "", "", "ODT"},
        {11, "Lozenge", "", "", "Lozenge"},
        {12, "Metered Dose Inhaler (MDI)", "", "", "Inhaler"},
        {13, "Capsule DPI", "", "", "Rotacaps"},
        {14, "Nebuliser Solution", "", "", "Nebulizer"},
        {15, "Nasal Spray", "", "", "Nasal Spray"},
        {16, "Nasal Solution", "", "", "Nasal Drops"},
        {17, "Nasal Ointment", "", "", "Nasal Oint."},
        {18, "Eye Ointment", "", "", "Eye Oint."},
        {19, "Ophthalmic Gel", "", "", "Eye Gel"},
        {20, "Ophthalmic Solution", "", "", "Eye Drops"},
        {21, "Otic Solution", "", "", "Ear Drops"},
        {22, "Vaginal Tablet", "", "", "Vag. Tab."},
        {23, "Vaginal Cream", "", "", "Vag. Cream"},
        {24, "Vaginal Gel", "", "", "Vag. Gel"},
        {25, "Pessary", "", "", "Vag. Pessary"},
        {26, "Vaginal Suppository", "", "", "Supp."},
        {27, "Rectal Saline", "", "", "Enema"},
        {28, "Rectal Ointment", "", "", "Oint."},
        {29, "Rectal", "", "", "Supp."},
        {30, "IV Injection or Infusion", "", "", "IV Infusion"},
        {30, "IV", "", "", "IV Infusion"},
        {31, "Powder for Injection", "", "", "Inj."},
        {31, "IM Suspension", "", "", "Inj."},
        {31, "Intravitreal", "", "", "Inj."},
        {32, "Vial", "", "Ceftron 1g INJ", "Inj."},
        {32, "", "ceftriaxone injection", "", "Inj."},
        {33, "Topical Spray", "", "", "Topical Spray"},
        {34, "Oral Spray", "", "", "Oral Spray"},
        {35, "Shampoo", "", "", "Shampoo"},
        {36, "Nail Lacquer", "", "", "Lacquer"},
        {37, "Lotion", "", "", "Lotion"},
        {38, "Ointment", "", "", "Oint."},
        {39, "Cream", "", "", "Cream"},
        {40, "Gel", "", "", "Gel"},
        {41, "Topical Powder", "", "", "Topical Powder"},
        {42, "Transdermal Patch", "", "", "Patch"},
        {43, "Mouthwash", "", "", "Gargle"},
        {44, "Syrup", "", "", "Syp."},
        {45, "Powder for Suspension", "", "", "Susp."},
        {46, "Oral Solution", "", "", "Sol."},
        {47, "Pediatric Drops", "", "", "Drops"},
        {48, "Powder", "", "", "Sachet"},
        {49, "Granules", "", "", "Granules"},
        {50, "Oral Paste", "", "", "Cream"},
        {51, "CAPSULE", "", "", "Cap."},
        {52, "", "", "", "Tab."},
        {52, "Film Coated Tablet", "", "", "Tab."},
    };
    for (const FormCase &c : cases)
        EXPECT_EQ(DosageFormResolver::resolve(QString::fromUtf8(c.form), QString::fromUtf8(c.generic),
                                              QString::fromUtf8(c.brand)),
                  QString::fromUtf8(c.label))
            << "rule " << c.rule << ": " << c.form;
    // A stem that only starts a longer word is no insulin.
    EXPECT_EQ(DosageFormResolver::resolve(QString(), QStringLiteral("insulinoma marker"), QString()),
              QStringLiteral("Tab."));
    EXPECT_EQ(DosageFormResolver::canonicalLabels().size(), 45);
}

TEST(GenericKeyResolver, SaltsAndReleaseWordsAfterTheFirstWordGo)
{
    const struct
    {
        const char *generic, *form, *key;
    } cases[] = {
        {"Metformin Hydrochloride SR", "Tab.", "metformin|tablet"},
        {"metformin", "Cap.", "metformin|tablet"},
        {"Amlodipine Besylate", "Tab.", "amlodipine|tablet"},
        {"Sodium Valproate", "Syp.", "sodium valproate|syrup"},
        {"  Diclofenac   Sodium  ", "Inj.", "diclofenac|injection"},
        {"Nifedipine XL", "Tab.", "nifedipine|tablet"},
        {"Esomeprazole Magnesium Trihydrate", "Cap.", "esomeprazole|tablet"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GenericKeyResolver::keyFor(QString::fromUtf8(c.generic), QString::fromUtf8(c.form)),
                  QString::fromUtf8(c.key))
            << c.generic;
}

TEST(GenericDoseDefaults, ShippedStarterTableNamesItsSourceForEveryRow)
{
    QFile file(sourcePath(QStringLiteral("assets/medicine_db/generic_default_doses.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QJsonArray rows = QJsonDocument::fromJson(text.toUtf8()).array();
    ASSERT_FALSE(rows.isEmpty());
    for (const QJsonValue &row : rows) {
        const QJsonObject o = row.toObject();
        const QString generic = o.value("generic").toString();
        EXPECT_FALSE(o.value("source").toString().trimmed().isEmpty()) << generic.toStdString();
        EXPECT_NE(o.value("source").toString(), QStringLiteral("ai_generated"));
        EXPECT_EQ(GenericKeyResolver::normalize(generic), generic);
        EXPECT_EQ(o.value("schedule").toObject().value("type").toString(), o.value("form").toString());
    }
    EXPECT_EQ(GenericDoseDefaultService::parseBuiltIns(text).size(), rows.size());
    EXPECT_TRUE(GenericDoseDefaultService::parseBuiltIns(text).contains(QStringLiteral("paracetamol|tablet")));
}

} // namespace
} // namespace orvanta::test
