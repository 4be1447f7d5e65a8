// The signed-in user read from the backend's user object.
#include "models/auth/user_model.h"
#include "models/json_error.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

QJsonObject parse(const char *json) { return QJsonDocument::fromJson(json).object(); }

TEST(UserModelTest, IdReadingRule)
{
    const QList<std::pair<const char *, qint64>> cases{
        {R"({"id": 42})", 42},  {R"({"id": "42"})", 42}, {R"({"id": "abc"})", 0},
        {R"({"id": 4.5})", 0},  {R"({})", 0},            {R"({"id": null})", 0},
    };
    for (const auto &[json, id] : cases)
        EXPECT_EQ(UserModel::fromJson(parse(json)).id, id) << json;
}

TEST(UserModelTest, DefaultsAndOptionalFields)
{
    const UserModel u = UserModel::fromJson(parse(R"({"id": 7, "phone": null})"));
    EXPECT_EQ(u.name, QString());
    EXPECT_EQ(u.role, QStringLiteral("doctor"));
    EXPECT_FALSE(u.isStaff);
    EXPECT_FALSE(u.phone.has_value());
    EXPECT_FALSE(u.notificationPreferences.has_value());
    EXPECT_FALSE(u.isDoctorStaff());

    const UserModel full = UserModel::fromJson(parse(R"({"id": 7, "name": "Dr. A", "email": "a@x.org",
        "specialization": "Medicine", "experience_years": 12, "is_active": true,
        "created_at": "2025-04-01T10:20:30.000Z", "updated_at": "not a date",
        "notification_preferences": {"sms": true}})"));
    EXPECT_EQ(full.specialization, QStringLiteral("Medicine"));
    EXPECT_EQ(full.experienceYears, 12);
    EXPECT_EQ(full.isActive, true);
    ASSERT_TRUE(full.createdAt.has_value());
    EXPECT_EQ(full.createdAt->toUTC(), QDateTime(QDate(2025, 4, 1), QTime(10, 20, 30), Qt::UTC));
    EXPECT_FALSE(full.updatedAt.has_value()) << "an unparsable date is absent, not a failure";
    EXPECT_EQ(full.notificationPreferences->value("sms"), true);
}

TEST(UserModelTest, RegistrationNumberAndPreferenceShapes)
{
    EXPECT_EQ(UserModel::fromJson(parse(R"({"license_number": "L-1"})")).registrationNumber, QStringLiteral("L-1"));
    EXPECT_EQ(UserModel::fromJson(parse(R"({"registration_number": null, "license_number": "L-1"})")).registrationNumber,
              QStringLiteral("L-1"));
    const UserModel both = UserModel::fromJson(parse(R"({"registration_number": "R-9", "license_number": "L-1"})"));
    EXPECT_EQ(both.registrationNumber, QStringLiteral("R-9"));
    const QJsonObject json = both.toJson();
    EXPECT_EQ(json.value("registration_number").toString(), QStringLiteral("R-9"));
    EXPECT_EQ(json.value("license_number").toString(), QStringLiteral("R-9"));

    EXPECT_EQ(UserModel::fromJson(parse(R"({"notification_preferences": []})")).notificationPreferences, QJsonObject());
    EXPECT_FALSE(UserModel::fromJson(parse(R"({"notification_preferences": "x"})")).notificationPreferences.has_value());
}

TEST(UserModelTest, WronglyTypedValuesFail)
{
    for (const char *json : {R"({"is_staff": 1})", R"({"name": 5})", R"({"email": true})", R"({"role": []})",
                             R"({"experience_years": "3"})", R"({"experience_years": 2.5})", R"({"is_active": "yes"})",
                             R"({"created_at": 20250101})", R"({"registration_number": 12})"}) {
        EXPECT_THROW(UserModel::fromJson(parse(json)), FormatError) << json;
    }
}

TEST(UserModelTest, StaffRoles)
{
    const QList<std::pair<const char *, bool>> cases{
        {R"({"role": "ReCePtIoNiSt"})", true}, {R"({"role": "nurse"})", true},   {R"({"role": "Assistant"})", true},
        {R"({"role": "MANAGER"})", true},      {R"({"role": "doctor"})", false}, {R"({"role": "admin"})", false},
        {R"({"is_staff": true, "role": "doctor"})", true},
    };
    for (const auto &[json, staff] : cases)
        EXPECT_EQ(UserModel::fromJson(parse(json)).isDoctorStaff(), staff) << json;
}

TEST(UserModelTest, ToJsonWritesAllKeysAndReadsBack)
{
    const UserModel u = UserModel::fromJson(parse(R"({"id": 42, "name": "Dr. R", "email": "r@x.org",
        "max_active_sessions": 3, "last_login_at": "2026-01-05T08:00:00Z"})"));
    const QJsonObject json = u.toJson();
    EXPECT_EQ(json.size(), 29);
    EXPECT_TRUE(json.value("phone").isNull());
    EXPECT_TRUE(json.value("created_at").isNull());
    EXPECT_EQ(json.value("max_active_sessions").toInt(), 3);

    const UserModel back = UserModel::fromJson(json);
    EXPECT_EQ(back.id, 42);
    EXPECT_EQ(back.name, u.name);
    EXPECT_EQ(back.maxActiveSessions, 3);
    EXPECT_EQ(back.lastLoginAt, u.lastLoginAt);
    EXPECT_EQ(back.toJson(), json);
}

} // namespace
