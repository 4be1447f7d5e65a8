#include "models/investigation/applied_reference_range.h"
#include "models/investigation/investigation_adapters.h"
#include "models/investigation/test_reference_definition.h"
#include "models/json_error.h"
#include "models/sync/record_bytes.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvanta;
using hoardex::HoardexValue;
using T = InvestigationFlagTier;
using test::Bytes;

namespace {

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerInvestigationAdapters(engine);
    return engine;
}

AppliedReferenceRange band(std::optional<double> lo, std::optional<double> hi)
{
    AppliedReferenceRange r(QStringLiteral("u"));
    r.normalLow = lo;
    r.normalHigh = hi;
    return r;
}

std::string tierName(T t)
{
    return wireEnumText(t).toStdString();
}

QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Creatinine with a canonical mg/dL variant and a µmol/L variant, ranges by sex and age.
const char *kCreatinine = R"({
  "canonicalKey": "creatinine", "displayName": "Serum Creatinine", "category": "quantitative_lab",
  "units": [
    {"unit": "mg/dL", "isCanonical": true, "aliases": ["mg/100mL"], "ranges": [
      {"normalLow": 0.6, "normalHigh": 1.2},
      {"sex": "Male", "ageMinYears": 18, "ageMaxYears": 150, "normalLow": 0.7, "normalHigh": 1.3,
       "borderlineLow": 0.6, "borderlineHigh": 1.5, "criticalHigh": 4.0, "guideline": "KDIGO"},
      {"sex": "F", "ageMinYears": 18, "normalLow": 0.5, "normalHigh": 1.1,
       "borderlineLow": 0.4, "borderlineHigh": 1.3, "criticalHigh": 4.0, "criticalHighInclusive": false},
      {"ageMaxYears": 17, "normalLow": 0.3, "normalHigh": 0.7, "criticalLow": 0.1}
    ]},
    {"unit": "µmol/L", "toCanonicalFactor": "0.0113", "aliases": ["umol/l", "micromol/L"], "ranges": [
      {"sex": "male", "normalLow": 62, "normalHigh": 115, "borderlineHigh": 133},
      {"sex": "female", "normalLow": 44, "normalHigh": 97, "borderlineHigh": 115}
    ]}
  ]
})";

} // namespace

TEST(AppliedReferenceRange, ClassifiesAtAndAroundEveryBound)
{
    AppliedReferenceRange onlyNormal = band(10, 20);
    AppliedReferenceRange withBorderline = band(10, 20);
    withBorderline.borderlineLow = 8;
    withBorderline.borderlineHigh = 25;
    AppliedReferenceRange critical = withBorderline;
    critical.criticalHigh = 40;
    critical.criticalLow = 2;
    AppliedReferenceRange criticalExclusive = critical;
    criticalExclusive.criticalHighInclusive = false;
    criticalExclusive.criticalLowInclusive = false;
    AppliedReferenceRange onlyBorderline(QStringLiteral("u"));
    onlyBorderline.borderlineLow = 1;
    onlyBorderline.borderlineHigh = 5;
    AppliedReferenceRange onlyCritical(QStringLiteral("u"));
    onlyCritical.criticalLow = 2;
    onlyCritical.criticalHigh = 40;
    // As read from a printed report: borderline bounds equal the normal ones.
    AppliedReferenceRange printed = band(10, 20);
    printed.guideline = QStringLiteral("report");
    printed.borderlineLow = 10;
    printed.borderlineHigh = 20;
    AppliedReferenceRange lowOnly = band(60, std::nullopt);
    lowOnly.borderlineHigh = 70;  // without a high normal bound it has no effect

    const struct
    {
        const char *name;
        const AppliedReferenceRange &range;
        double value;
        T tier;
    } cases[] = {
        {"normal only", onlyNormal, 25, T::borderline},
        {"normal only", onlyNormal, 5, T::borderline},
        {"normal only", onlyNormal, 10, T::normal},
        {"normal only", onlyNormal, 15, T::normal},
        {"normal only", onlyNormal, 20, T::normal},
        {"normal only", onlyNormal, 20.0001, T::borderline},
        {"borderline", withBorderline, 30, T::high},
        {"borderline", withBorderline, 25, T::borderline},
        {"borderline", withBorderline, 25.01, T::high},
        {"borderline", withBorderline, 22, T::borderline},
        {"borderline", withBorderline, 8, T::borderline},
        {"borderline", withBorderline, 7.99, T::low},
        {"borderline", withBorderline, 7, T::low},
        {"critical", critical, 40, T::critical},
        {"critical", critical, 39.9, T::high},
        {"critical", critical, 2, T::critical},
        {"critical", critical, 2.1, T::low},
        {"critical exclusive", criticalExclusive, 40, T::high},
        {"critical exclusive", criticalExclusive, 40.1, T::critical},
        {"critical exclusive", criticalExclusive, 2, T::low},
        {"critical exclusive", criticalExclusive, 1.9, T::critical},
        {"only borderline", onlyBorderline, 100, T::unflagged},
        {"only borderline", onlyBorderline, 0, T::unflagged},
        {"only critical", onlyCritical, 20, T::normal},
        {"only critical", onlyCritical, 41, T::critical},
        {"printed", printed, 21, T::high},
        {"printed", printed, 9, T::low},
        {"printed", printed, 20, T::normal},
        {"low only", lowOnly, 1000, T::normal},
        {"low only", lowOnly, 59, T::borderline},
        {"not a number", critical, std::nan(""), T::unflagged},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tierName(c.range.classify(c.value)), tierName(c.tier)) << c.name << " value " << c.value;
}

TEST(AppliedReferenceRange, BandTextAndManualBand)
{
    AppliedReferenceRange mmol = band(3.5, 5);
    mmol.unit = QStringLiteral("mmol/L");
    EXPECT_EQ(mmol.displayRange(), QStringLiteral("3.5\u20135 mmol/L"));
    EXPECT_EQ(band(60, std::nullopt).displayRange(), QStringLiteral("\u226560 u"));
    AppliedReferenceRange high = band(std::nullopt, 200);
    high.unit = QStringLiteral("mg/dL");
    EXPECT_EQ(high.displayRange(), QStringLiteral("<200 mg/dL"));
    AppliedReferenceRange noUnit = band(0.35, 1e-7);
    noUnit.unit = QString();
    EXPECT_EQ(noUnit.displayRange(), QStringLiteral("0.35\u20131e-07 "));
    EXPECT_FALSE(band(std::nullopt, std::nullopt).displayRange());

    AppliedReferenceRange base = band(10, 20);
    base.criticalHigh = 40;
    base.criticalHighInclusive = false;
    const AppliedReferenceRange edited = base.withNormalBand(std::nullopt, 30);
    EXPECT_FALSE(edited.normalLow);
    EXPECT_EQ(edited.normalHigh, 30);
    EXPECT_EQ(edited.userModified, true);
    EXPECT_EQ(edited.criticalHigh, 40);
    EXPECT_EQ(edited.criticalHighInclusive, false);
    EXPECT_FALSE(base.userModified);
}

TEST(AppliedReferenceRange, JsonLeavesOutAbsentAndDefaultValues)
{
    ReferenceRange r;
    r.normalLow = 1;
    const QJsonObject plain = r.toApplied(QStringLiteral("g/dL")).toJson();
    EXPECT_EQ(plain, parse(R"({"unit": "g/dL", "normalLow": 1})"));

    AppliedReferenceRange full = band(1, 2).withNormalBand(1.5, 2);
    full.guideline = QStringLiteral("report");
    full.sexUsed = QStringLiteral("Male");
    full.criticalLowInclusive = false;
    full.criticalHighInclusive = true;
    EXPECT_EQ(full.toJson(), parse(R"({"unit": "u", "guideline": "report", "normalLow": 1.5, "normalHigh": 2,
                                       "sexUsed": "Male", "userModified": true, "criticalLowInclusive": false})"));
}

TEST(AppliedReferenceRangeAdapter, BytesAndReaderRules)
{
    AppliedReferenceRange r = band(3.5, 5);
    r.unit = QStringLiteral("mmol/L");
    r.criticalHighInclusive = false;
    // Doubles keep tag 2 even when whole; absent values are nulls, every index written.
    Bytes expected;
    expected.u8(98 + 32).u8(13).field(0).text("mmol/L").field(1).null().field(2).number(3.5).field(3).number(5);
    for (int i = 4; i <= 11; ++i)
        expected.field(i).null();
    expected.field(12).boolean(false);
    const QByteArray written = test::encode(registry(), HoardexValue(std::make_shared<AppliedReferenceRange>(r)));
    EXPECT_EQ(written.toHex(' ').toStdString(), expected.bytes().toHex(' ').toStdString());

    auto back = test::decode(registry(), written).as<AppliedReferenceRange>();
    EXPECT_EQ(back->unit, QStringLiteral("mmol/L"));
    EXPECT_EQ(back->normalLow, 3.5);
    EXPECT_EQ(back->normalHigh, 5);
    EXPECT_EQ(back->criticalHighInclusive, false);
    EXPECT_FALSE(back->criticalLowInclusive);

    // Unknown index ignored, later pair wins, absent indices read as none.
    Bytes sparse;
    sparse.u8(98 + 32).u8(4).field(0).text("a").field(0).text("b").field(77).text("x").field(6).number(1.5);
    back = test::decode(registry(), sparse.bytes()).as<AppliedReferenceRange>();
    EXPECT_EQ(back->unit, QStringLiteral("b"));
    EXPECT_EQ(back->criticalLow, 1.5);
    EXPECT_FALSE(back->normalLow);

    Bytes noUnit;
    noUnit.u8(98 + 32).u8(1).field(2).number(1);
    EXPECT_THROW(test::decode(registry(), noUnit.bytes()), hoardex::HoardexTypeError);
    Bytes wrongKind;
    wrongKind.u8(98 + 32).u8(2).field(0).text("u").field(2).text("1");
    EXPECT_THROW(test::decode(registry(), wrongKind.bytes()), hoardex::HoardexTypeError);
    Bytes shortFrame;
    shortFrame.u8(98 + 32).u8(2).field(0).text("u");
    try {
        test::decode(registry(), shortFrame.bytes());
        FAIL() << "expected a range error";
    } catch (const hoardex::HoardexRangeError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Not enough bytes available."));
    }
}

// The chain the investigation store runs: definition -> unit variant -> range for the
// patient -> applied range in the variant's own unit -> flag tier.
TEST(TestReferenceDefinition, ClassifiesByUnitSexAndAge)
{
    const TestReferenceDefinition def = TestReferenceDefinition::fromJson(parse(kCreatinine));
    const struct
    {
        const char *unit;
        std::optional<double> age;
        std::optional<QString> sex;
        double value;
        T tier;
        const char *appliedUnit;
        std::optional<QString> sexUsed;
    } cases[] = {
        // Adult man, mg/dL: 0.7-1.3, borderline 0.6/1.5, critical from 4.0.
        {"mg/dL", 30, "male", 0.7, T::normal, "mg/dL", "Male"},
        {"mg/dL", 30, "M", 0.69, T::borderline, "mg/dL", "Male"},
        {"mg/dL", 30, "male", 0.6, T::borderline, "mg/dL", "Male"},
        {"mg/dL", 30, "male", 0.59, T::low, "mg/dL", "Male"},
        {"mg/dL", 30, "male", 1.3, T::normal, "mg/dL", "Male"},
        {"mg/dL", 30, "male", 1.31, T::borderline, "mg/dL", "Male"},
        {"mg/dL", 30, "male", 1.5, T::borderline, "mg/dL", "Male"},
        {"mg/dL", 30, "male", 1.51, T::high, "mg/dL", "Male"},
        {"mg/dL", 30, "male", 4.0, T::critical, "mg/dL", "Male"},
        {"mg/dL", 18, "male", 1.4, T::borderline, "mg/dL", "Male"},  // age at the lower bound
        {"mg/dL", 150, "male", 1.4, T::borderline, "mg/dL", "Male"}, // age at the upper bound
        // Adult woman: 0.5-1.1, borderline 0.4/1.3, critical above 4.0 only.
        {" MG/DL ", 45, "Female", 1.1, T::normal, "mg/dL", "F"},
        {"mg/dl", 45, "female", 1.2, T::borderline, "mg/dL", "F"},
        {"mg/dL", 45, "f", 1.31, T::high, "mg/dL", "F"},
        {"mg/dL", 45, "female", 4.0, T::high, "mg/dL", "F"},
        {"mg/dL", 45, "female", 4.01, T::critical, "mg/dL", "F"},
        {"mg/dL", 45, "female", 0.39, T::low, "mg/dL", "F"},
        // Child (age bound only): 0.3-0.7, critical at 0.1 and below.
        {"mg/dL", 17, "male", 0.75, T::borderline, "mg/dL", std::nullopt},
        {"mg/dL", 5, std::nullopt, 0.1, T::critical, "mg/dL", std::nullopt},
        {"mg/dL", 5, std::nullopt, 0.11, T::borderline, "mg/dL", std::nullopt},
        // Ages just outside every age-bound range: the range for everyone (0.6-1.2).
        {"mg/dL", 17.5, "male", 1.25, T::borderline, "mg/dL", std::nullopt},
        {"mg/dL", 150.5, "male", 1.2, T::normal, "mg/dL", std::nullopt},
        {"mg/dL", 17.9, "female", 0.59, T::borderline, "mg/dL", std::nullopt},
        // Unknown age or sex: the range for everyone (0.6-1.2).
        {"mg/dL", std::nullopt, "male", 1.25, T::borderline, "mg/dL", std::nullopt},
        {"mg/dL", std::nullopt, std::nullopt, 1.2, T::normal, "mg/dL", std::nullopt},
        {"mg/dL", 30, "other", 0.55, T::borderline, "mg/dL", std::nullopt},
        // Alias of the canonical unit.
        {"mg/100 mL", 30, "male", 1.0, T::normal, "mg/dL", "Male"},
        // µmol/L variant, however the micro is written.
        {"µmol/L", 30, "male", 115, T::normal, "µmol/L", "male"},
        {"\u03BCmol/L", 30, "male", 116, T::borderline, "µmol/L", "male"},
        {"umol/L.", 30, "male", 133.5, T::high, "µmol/L", "male"},
        {"micromol/L", 60, "female", 98, T::borderline, "µmol/L", "female"},
        {"UMOL / L", 60, "female", 43, T::borderline, "µmol/L", "female"},
    };
    for (const auto &c : cases) {
        const auto variant = def.variantForUnit(QString::fromUtf8(c.unit));
        ASSERT_TRUE(variant) << c.unit;
        const auto range = variant->rangeFor(c.age, c.sex);
        ASSERT_TRUE(range) << c.unit << " " << c.value;
        const AppliedReferenceRange applied = range->toApplied(variant->unit);
        EXPECT_EQ(tierName(applied.classify(c.value)), tierName(c.tier))
            << c.unit << " age " << c.age.value_or(-1) << " sex " << c.sex.value_or("?").toStdString() << " value "
            << c.value;
        EXPECT_EQ(applied.unit, QString::fromUtf8(c.appliedUnit));
        EXPECT_EQ(applied.sexUsed, c.sexUsed) << c.unit << " " << c.value;
    }

    // µmol/L has no range for a patient of unknown sex.
    EXPECT_FALSE(def.variantForUnit(QStringLiteral("umol/L"))->rangeFor(40, std::nullopt));
    EXPECT_FALSE(def.variantForUnit(QStringLiteral("   ")));
    EXPECT_FALSE(def.variantForUnit(std::nullopt));
    EXPECT_FALSE(def.variantForUnit(QStringLiteral("g/L")));
    EXPECT_DOUBLE_EQ(def.variantForUnit(QStringLiteral("umol/L"))->toCanonicalFactor, 0.0113);
}

TEST(UnitVariant, RangeSelectionBySpecificity)
{
    UnitVariant v = UnitVariant::fromJson(parse(R"({"unit": "g/dL", "ranges": [
        {"normalLow": 1, "notes": "anyone"},
        {"sex": "Male", "normalLow": 2},
        {"sex": "male", "ageMinYears": 18, "ageMaxYears": 60, "normalLow": 3},
        {"sex": "MALE", "normalLow": 4},
        "not a range"]})"));
    ASSERT_EQ(v.ranges.size(), 4);
    EXPECT_EQ(v.rangeFor(30, QStringLiteral("male"))->normalLow, 3);
    EXPECT_EQ(v.rangeFor(std::nullopt, QStringLiteral("male"))->normalLow, 2);  // earlier of equal specificity
    EXPECT_EQ(v.rangeFor(61, QStringLiteral("m"))->normalLow, 2);
    EXPECT_EQ(v.rangeFor(30, QStringLiteral("female"))->normalLow, 1);
    EXPECT_EQ(v.rangeFor(std::nullopt, std::nullopt)->normalLow, 1);

    ReferenceRange female;
    female.sex = QStringLiteral("F");
    EXPECT_TRUE(female.matches(std::nullopt, QStringLiteral(" Female ")));
    ReferenceRange male;
    male.sex = QStringLiteral("male");
    EXPECT_FALSE(male.matches(30, std::nullopt));
}
