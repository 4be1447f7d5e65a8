#include "utils/clinical_age_parser.h"
#include "utils/patient_age_parser.h"
#include "utils/patient_id.h"
#include "utils/patient_name_formatter.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace orvanta;

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
QJsonObject map(const char *json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }
} // namespace

TEST(PatientAgeParserMore, AgeTexts)
{
    struct Case { QString text; int y, m, d; };
    const Case cases[] = {
        {u("25 years"), 25, 0, 0}, {u("25y"), 25, 0, 0}, {u("25 Y"), 25, 0, 0}, {u("25yrs"), 25, 0, 0},
        {u("1 year 6 months 3 days"), 1, 6, 3}, {u("6 mo"), 0, 6, 0}, {u("5 মাস"), 0, 5, 0},
        // fractions are fractions: 2.5 years is two and a half years
        {u("2.5 years"), 2, 6, 0}, {u("2.5y"), 2, 6, 0}, {u("25.5"), 25, 6, 0}, {u("5y.3m"), 5, 3, 0},
        // Bangla digits read like ASCII ones
        {u("৫ মাস"), 0, 5, 0}, {u("২.৫ years"), 2, 6, 0}, {u("১২ days"), 0, 0, 12},
        // mixed scripts and blanks
        {u("  ৩ years ৪ মাস  "), 3, 4, 0}, {u("age 40 years old"), 40, 0, 0},
        {u(""), 0, 0, 0}, {u("   "), 0, 0, 0}, {u("বয়স অজানা"), 0, 0, 0}, {u("5 yards"), 0, 0, 0},
        {u("2 weeks"), 0, 0, 0},
        // very long inputs
        {QStringLiteral("x").repeated(100000) + u(" 7 days"), 0, 0, 7},
        {QStringLiteral("9").repeated(5000), 0, 0, 0},
    };
    for (const Case &c : cases) {
        const ParsedPatientAge age = PatientAgeParser::parse(c.text);
        EXPECT_EQ(age, PatientAgeParser::fromParts(c.y, c.m, c.d))
            << c.text.left(40).toStdString() << " -> " << age.display().toStdString();
    }
}

TEST(PatientAgeParserMore, MapsValidityAndEquality)
{
    EXPECT_EQ(PatientAgeParser::displayFromMap(map(R"({"age_years": 0, "age_display": "about 40"})")), u("about 40"));
    EXPECT_EQ(PatientAgeParser::displayFromMap(map(R"({"age_years": "12"})")), u("12y"));
    EXPECT_EQ(PatientAgeParser::parsedFromMap(map(R"({"age_display": "unknown", "age": "3y"})")),
              PatientAgeParser::fromParts(3, 0, 0));
    EXPECT_EQ(PatientAgeParser::parsedFromMap(map(R"({"age_display": "1y 2m", "age": "3y"})")),
              PatientAgeParser::fromParts(1, 2, 0));
    EXPECT_TRUE(PatientAgeParser::parsedFromMap(map("{}")).isEmpty());

    EXPECT_TRUE(PatientAgeParser::agesSemanticallyEqual(map(R"({"age": "2y"})"), map(R"({"age_years": 2})")));
    EXPECT_TRUE(PatientAgeParser::agesSemanticallyEqual(map(R"({"age": "25"})"), map(R"({"age_years": "25"})")));
    EXPECT_FALSE(PatientAgeParser::agesSemanticallyEqual(map(R"({"age": "old"})"), map(R"({"age": "OLD"})")));
    EXPECT_TRUE(PatientAgeParser::agesSemanticallyEqual(map(R"({"age": " old "})"), map(R"({"age": "old"})")));
    EXPECT_FALSE(PatientAgeParser::agesSemanticallyEqual(map(R"({"age": "2y"})"), map(R"({"age_years": 3})")));

    struct Valid { const char *text; bool ok; };
    for (const Valid v : {Valid{"150", false}, Valid{"130", true}, Valid{"abc", true}, Valid{"1500 days", true},
                          Valid{"", true}, Valid{"131 years", false}, Valid{"130.5 years", true}})
        EXPECT_EQ(PatientAgeParser::isValid(u(v.text)), v.ok) << v.text;
}

TEST(ClinicalAgeParser, Years)
{
    struct Case { QString text; std::optional<double> years; };
    const Case cases[] = {
        {u("5 years 6 months"), 5.5}, {u("৬ মাস"), 0.5}, {u("3 weeks"), 3 / 52.0}, {u("45"), 45.0},
        {u("200"), std::nullopt}, {u("abc"), std::nullopt}, {u("0"), 0.0}, {u(""), std::nullopt},
        {u("   "), std::nullopt}, {u("২ বছর ৩ মাস"), 2.25}, {u("10 দিন"), 10 / 365.0}, {u("1.5y"), 1.5},
        {u("2 সপ্তাহ"), 2 / 52.0}, {u("30 days"), 30 / 365.0},
        {QStringLiteral("a").repeated(50000) + u("12 years"), 12.0},
    };
    for (const Case &c : cases) {
        const auto got = ClinicalAgeParser::parseAgeYears(c.text);
        ASSERT_EQ(got.has_value(), c.years.has_value()) << c.text.left(40).toStdString();
        if (got)
            EXPECT_NEAR(*got, *c.years, 1e-9) << c.text.left(40).toStdString();
    }
}

TEST(PatientNameFormatter, Names)
{
    struct Case { QString in; QString out; };
    const Case cases[] = {
        {u("dr  WHITE rose"), u("Dr  White Rose")}, {u("md karim"), u("Md Karim")}, {u("MD. KARIM"), u("Md. Karim")},
        {u("MST RINA"), u("Mst Rina")}, {u("mrs x"), u("Mrs X")}, {u("o'neil"), u("O'neil")},
        {u("green GREEN"), u("Green Green")}, {u(""), u("")}, {u("   "), u("   ")}, {u(" a "), u(" A ")},
        {u("রহিম uddin"), u("রহিম uddin")}, {u("করিম"), u("করিম")},
        {QStringLiteral("ab ").repeated(20000), QStringLiteral("Ab ").repeated(20000)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PatientNameFormatter::format(c.in), c.out) << c.in.left(40).toStdString();

    const PatientNameInputFormatter f;
    // Typing "k" after "md " keeps the caret at the end.
    const auto typed = f.formatEditUpdate(TextEditingValue::collapsed(u("md "), 3), TextEditingValue::collapsed(u("md k"), 4));
    EXPECT_EQ(typed, TextEditingValue::collapsed(u("Md K"), 4));
    const TextEditingValue bangla = TextEditingValue::collapsed(u("রহিম"), 4);
    EXPECT_EQ(f.formatEditUpdate({}, bangla), bangla);
    const TextEditingValue same = TextEditingValue::collapsed(u("Karim"), 2);
    EXPECT_EQ(f.formatEditUpdate({}, same), same);
    EXPECT_EQ(f.formatEditUpdate({}, {u("karim"), 2, 2, 0, 5}), TextEditingValue::collapsed(u("Karim"), 2));
}

TEST(PatientIdMore, PidForms)
{
    EXPECT_TRUE(PatientId::same(u(" P0012345 "), u("0012345")));
    EXPECT_TRUE(PatientId::same(u("p0012345"), u("P0012345")));
    EXPECT_FALSE(PatientId::same(u("0012345"), u("12345")));
    EXPECT_FALSE(PatientId::same(u("abc"), u("ABC")));
    EXPECT_FALSE(PatientId::same(u(""), u("")));
    EXPECT_FALSE(PatientId::same(QString(), u("P0012345")));
    EXPECT_TRUE(PatientId::same(u(" A-77"), u("A-77 ")));

    struct Like { const char *id; bool pid; };
    for (const Like l : {Like{"123456", false}, Like{"12345678901", false}, Like{"1234567", true},
                         Like{"1234567890", true}, Like{"P 0012345", false}, Like{"PP0012345", false},
                         Like{"P-0012345", false}, Like{"12-34567", false}, Like{"", false}, Like{"  p1234567  ", true}})
        EXPECT_EQ(PatientId::isPidLike(u(l.id)), l.pid) << l.id;

    EXPECT_EQ(PatientId::aliases(u(" p0012345 ")), (QStringList{u("0012345"), u("P0012345")}));
    EXPECT_EQ(PatientId::aliases(u("TMP-121501")), QStringList{u("TMP-121501")});
    EXPECT_TRUE(PatientId::aliases(u("   ")).isEmpty());
    EXPECT_EQ(PatientId::canonical(u("TMP-121501")), u("121501"));
    EXPECT_EQ(PatientId::canonical(QString()), u(""));
    EXPECT_EQ(PatientId::canonical(u("P০০১২")), u("P০০১২").left(0));  // Bangla digits are not ASCII digits
}

TEST(PatientIdMore, TemporaryIds)
{
    const QDate dec15(2026, 12, 15);
    EXPECT_EQ(PatientId::newTempPid({}, dec15), u("TMP-121501"));
    EXPECT_EQ(PatientId::newTempPid({u("TMP-121501"), u(" TMP-121509 "), u("TMP-121601"), u("P1234567")}, dec15),
              u("TMP-121510"));
    EXPECT_EQ(PatientId::newTempPid({u("TMP-121599")}, dec15), u("TMP-1215100"));
    EXPECT_EQ(PatientId::newTempPid({u("TMP-1215AB")}, dec15), u("TMP-121501"));
    EXPECT_EQ(PatientId::newTempPid({u("TMP-0101-3")}, QDate(2027, 1, 1)), u("TMP-010101"));

    PatientId::setOfflinePrefix(u("north-clinic"));
    EXPECT_EQ(PatientId::newTempPid({u("NORTHC-121504"), u("TMP-121520")}, dec15), u("NORTHC-121505"));
    EXPECT_TRUE(PatientId::isTempPid(u("northc-121505")));
    PatientId::setOfflinePrefix(u("x"));
    EXPECT_EQ(PatientId::newTempPid({}, QDate(2026, 3, 7)), u("XT-030701"));
    PatientId::setOfflinePrefix(u("TMP"));
}
