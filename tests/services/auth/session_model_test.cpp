#include "models/auth/session_model.h"
#include "models/json_error.h"

#include <gtest/gtest.h>

#include <QJsonArray>

using namespace orvanta;

namespace {

TEST(SessionModelTest, ReadsAndWritesTheBackendsKeys)
{
    const QJsonObject json{{"id", 12},
                           {"device", "Pixel 8 (Android)"},
                           {"last_used", "2026-12-17T09:30:00Z"},
                           {"created_at", "2026-12-01T08:00:00Z"},
                           {"is_current", true}};
    const SessionModel s = SessionModel::fromJson(json);
    EXPECT_EQ(s.id, 12);
    EXPECT_EQ(s.device, QStringLiteral("Pixel 8 (Android)"));
    EXPECT_TRUE(s.isCurrent);
    EXPECT_EQ(s.toJson(), json);

    QJsonObject noFlag = json;
    noFlag.remove("is_current");
    EXPECT_FALSE(SessionModel::fromJson(noFlag).isCurrent);

    for (const char *key : {"id", "device", "last_used", "created_at"}) {
        SCOPED_TRACE(key);
        QJsonObject missing = json;
        missing.remove(QLatin1String(key));
        EXPECT_THROW(SessionModel::fromJson(missing), FormatError);
        QJsonObject wrong = json;
        wrong.insert(QLatin1String(key), QJsonValue(QJsonArray{}));
        EXPECT_THROW(SessionModel::fromJson(wrong), FormatError);
    }
    QJsonObject fraction = json;
    fraction.insert("id", 1.5);
    EXPECT_THROW(SessionModel::fromJson(fraction), FormatError);
}

TEST(SessionModelTest, FormattedLastUsed)
{
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-17T12:00:00Z"), Qt::ISODate);
    const auto at = [&now](qint64 secondsAgo) {
        SessionModel s;
        s.lastUsed = now.addSecs(-secondsAgo).toString(Qt::ISODate);
        return s.formattedLastUsedAt(now);
    };
    EXPECT_EQ(at(0), QStringLiteral("Just now"));
    EXPECT_EQ(at(59), QStringLiteral("Just now"));
    EXPECT_EQ(at(-3600), QStringLiteral("Just now"));  // in the future
    EXPECT_EQ(at(5 * 60), QStringLiteral("5m ago"));
    EXPECT_EQ(at(59 * 60 + 59), QStringLiteral("59m ago"));
    EXPECT_EQ(at(60 * 60), QStringLiteral("1h ago"));
    EXPECT_EQ(at(23 * 3600 + 59 * 60), QStringLiteral("23h ago"));
    EXPECT_EQ(at(24 * 3600), QStringLiteral("1d ago"));
    EXPECT_EQ(at(9 * 86400 + 3600), QStringLiteral("9d ago"));

    SessionModel s;
    s.lastUsed = QStringLiteral("yesterday");
    EXPECT_EQ(s.formattedLastUsedAt(now), QStringLiteral("yesterday"));
    // The backend's form with microseconds and an offset.
    s.lastUsed = QStringLiteral("2026-12-17T13:54:59.500000+02:00");
    EXPECT_EQ(s.formattedLastUsedAt(now), QStringLiteral("5m ago"));
}

TEST(SessionModelTest, DeviceIcon)
{
    const QString phone = QString::fromUtf8("\U0001F4F1");
    const QString tablet = QString::fromUtf8("\U0001F4F2");
    const QString laptop = QString::fromUtf8("\U0001F4BB");
    const QList<std::pair<const char *, QString>> cases{
        {"iPhone 15", phone},         {"Android Tablet", phone}, {"Mobile Safari", phone},
        {"iPad Pro", tablet},         {"Galaxy TABLET", tablet}, {"MacBookPro18,3 (Rahman's Mac)", laptop},
        {"Orvanta RX Desktop", laptop}, {"", laptop},
    };
    for (const auto &[device, icon] : cases) {
        SessionModel s;
        s.device = QString::fromUtf8(device);
        EXPECT_EQ(s.deviceIcon(), icon) << device;
    }
}

} // namespace
