#include "utils/patient_age_parser.h"
#include "utils/patient_id.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace orvanta;

TEST(PatientAgeParser, ParsesAgeTexts)
{
    struct Case { const char *text; int y, m, d; };
    const Case cases[] = {
        {"25", 25, 0, 0},          {"1y 6m", 1, 6, 0},        {"5Y.3M", 5, 3, 0},
        {"10 days", 0, 0, 10},     {"3 yrs", 3, 0, 0},        {"40 years", 40, 0, 0},
        {"2.5 years", 2, 6, 0},    {"1.5 months", 0, 1, 15},  {"0.5", 0, 6, 0},
        {"৫ মাস", 0, 5, 0},        {"২৫", 25, 0, 0},          {"2 weeks", 0, 0, 0},
        {"adult", 0, 0, 0},        {"", 0, 0, 0},             {"5 yards", 0, 0, 0},
        {"99999999999999999999", 0, 0, 0},
    };
    for (const Case &c : cases) {
        const ParsedPatientAge age = PatientAgeParser::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(age, PatientAgeParser::fromParts(c.y, c.m, c.d)) << c.text << " -> " << age.display().toStdString();
    }
    EXPECT_EQ(PatientAgeParser::parse(QString()).display(), QStringLiteral(""));
    EXPECT_EQ(PatientAgeParser::fromParts(1, 6, 0).display(), QStringLiteral("1y 6m"));
    EXPECT_EQ(PatientAgeParser::fromParts(0, 3, 12).display(), QStringLiteral("3m 12d"));
}

TEST(PatientAgeParser, FromDateOfBirth)
{
    const QDate today(2025, 3, 15);
    EXPECT_EQ(PatientAgeParser::fromDateOfBirth(QDate(1990, 3, 16), today).display(), QStringLiteral("34y"));
    EXPECT_EQ(PatientAgeParser::fromDateOfBirth(QDate(2023, 8, 1), today).display(), QStringLiteral("1y 7m"));
    EXPECT_EQ(PatientAgeParser::fromDateOfBirth(QDate(2024, 10, 10), today).display(), QStringLiteral("5m"));
    EXPECT_EQ(PatientAgeParser::fromDateOfBirth(QDate(2025, 3, 3), today).display(), QStringLiteral("12d"));
    EXPECT_EQ(PatientAgeParser::fromDateOfBirth(QDate(2025, 2, 20), today).display(), QStringLiteral("23d"));
    EXPECT_TRUE(PatientAgeParser::fromDateOfBirth(today, today).isEmpty());
    EXPECT_TRUE(PatientAgeParser::fromDateOfBirth(QDate(2026, 1, 1), today).isEmpty());
}

TEST(PatientAgeParser, DisplayFromMap)
{
    auto show = [](const char *json) {
        return PatientAgeParser::displayFromMap(QJsonDocument::fromJson(QByteArray(json)).object()).toStdString();
    };
    EXPECT_EQ(show(R"({"age_years": "3", "age_months": 2, "age": "99"})"), "3y 2m");
    EXPECT_EQ(show(R"({"age_years": "x", "age_display": "  4y  "})"), "4y");
    EXPECT_EQ(show(R"({"age_years": 2.5, "age": 40})"), "40y");
    EXPECT_EQ(show(R"({"age": " old "})"), "old");
    EXPECT_EQ(show(R"({"age": null})"), "");
}

TEST(PatientId, TemporaryIdsFollowTheConfiguredPrefix)
{
    EXPECT_EQ(PatientId::offlinePrefix(), QStringLiteral("TMP"));
    const std::pair<const char *, const char *> prefixes[] = {
        {"  ab1c ", "ABC"}, {"x", "XT"}, {"north-clinic", "NORTHC"}, {"123", "TMP"}, {"", "TMP"}};
    for (const auto &[in, out] : prefixes)
        EXPECT_EQ(PatientId::normalizeOfflinePrefix(QString::fromLatin1(in)).toStdString(), out);

    PatientId::setOfflinePrefix(QStringLiteral("cln"));
    EXPECT_TRUE(PatientId::isTempPid(QStringLiteral(" cln-121501 ")));
    EXPECT_TRUE(PatientId::isTempPid(QStringLiteral("tmp-0101-3")));
    EXPECT_FALSE(PatientId::isTempPid(QStringLiteral("CLN121501")));
    EXPECT_FALSE(PatientId::isTempPid(QStringLiteral("P1234567")));
    EXPECT_FALSE(PatientId::isTempPid(QStringLiteral("   ")));
    EXPECT_FALSE(PatientId::isTempPid(QString()));
    PatientId::setOfflinePrefix(QStringLiteral("TMP"));
}
