#pragma once
// The signed-in doctor (or staff member) as the backend describes the account. Built from
// the backend's user object after every sign-in path and immutable afterwards.
//
// fromJson: a missing key and a null value are alike ("absent"). A present value of another
// JSON kind than the field's (text, boolean, integer) throws FormatError; the sign-in flows
// report that as "PARSE_ERROR". Date-times are ISO-8601 texts; one that does not parse is
// simply absent.

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvanta {

class UserModel
{
public:
    qint64 id = 0;
    QString name;
    QString email;
    QString role = QStringLiteral("doctor");
    std::optional<QString> phone;
    bool isStaff = false;
    std::optional<QString> registrationNumber;
    std::optional<QString> specialization;
    std::optional<QString> qualification;
    std::optional<QString> bio;
    std::optional<QJsonObject> notificationPreferences;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> username;
    std::optional<bool> isActive;
    std::optional<qint64> experienceYears;
    std::optional<QString> address;
    std::optional<QString> profileImage;
    std::optional<QString> language;
    std::optional<QString> timezone;
    std::optional<QString> gender;
    std::optional<QDateTime> emailVerifiedAt;
    std::optional<QDateTime> lastLoginAt;
    std::optional<bool> usernameLoginEnabled;
    std::optional<bool> mobileLoginEnabled;
    std::optional<bool> requireMobileOtp;
    std::optional<qint64> maxActiveSessions;
    std::optional<qint64> activeSessionsCount;

    // Throws FormatError on a wrongly typed value.
    static UserModel fromJson(const QJsonObject &json);
    // All 29 keys, absent values as null; the registration number under both of its keys.
    QJsonObject toJson() const;

    // Staff flag set, or a role (any case) of receptionist, nurse, assistant or manager.
    bool isDoctorStaff() const;
    // The id as the per-user names use it.
    QString idText() const { return QString::number(id); }
};

} // namespace orvanta
