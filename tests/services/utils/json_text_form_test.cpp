#include "models/json_reading.h"
#include "utils/json_text_form.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

using namespace orvanta;

namespace {

const QJsonValue kMissing = QJsonObject().value(QStringLiteral("x"));

} // namespace

// The three readings differ exactly on lists, maps, null and non-text scalars.
TEST(LenientJson, TextReadingsByKind)
{
    struct Case
    {
        QJsonValue value;
        QString textOrEmpty;
        QString scalar;
        std::optional<QString> string;
    };
    const Case cases[] = {
        {QJsonValue(QStringLiteral(" a ")), QStringLiteral(" a "), QStringLiteral(" a "), QStringLiteral(" a ")},
        {QJsonValue(42), QStringLiteral("42"), QStringLiteral("42"), std::nullopt},
        {QJsonValue(-7.0), QStringLiteral("-7"), QStringLiteral("-7"), std::nullopt},
        {QJsonValue(0.1), QStringLiteral("0.1"), QStringLiteral("0.1"), std::nullopt},
        {QJsonValue(1e300), QStringLiteral("1e+300"), QStringLiteral("1e+300"), std::nullopt},
        {QJsonValue(true), QStringLiteral("true"), QStringLiteral("true"), std::nullopt},
        {QJsonValue(QJsonArray{1, QStringLiteral("b")}), QStringLiteral("[1,\"b\"]"), QString(), std::nullopt},
        {QJsonValue(QJsonObject{{QStringLiteral("k"), 1}}), QStringLiteral("{\"k\":1}"), QString(), std::nullopt},
        {QJsonValue(QJsonValue::Null), QString(), QString(), std::nullopt},
        {kMissing, QString(), QString(), std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(lenient::textOrEmpty(c.value), c.textOrEmpty) << c.textOrEmpty.toStdString();
        EXPECT_EQ(lenient::scalarText(c.value), c.scalar) << c.textOrEmpty.toStdString();
        EXPECT_EQ(lenient::stringValue(c.value), c.string) << c.textOrEmpty.toStdString();
    }
    // A whole number beyond the exact range of a double is not printed as an integer.
    EXPECT_EQ(lenient::textOrEmpty(QJsonValue(1e17)), QStringLiteral("1e+17"));
}

TEST(LenientJson, VariantTextOrEmpty)
{
    EXPECT_EQ(lenient::textOrEmpty(QVariant()), QString());
    EXPECT_EQ(lenient::textOrEmpty(QVariant::fromValue(nullptr)), QString());
    EXPECT_EQ(lenient::textOrEmpty(QVariant(QStringLiteral("x"))), QStringLiteral("x"));
    EXPECT_EQ(lenient::textOrEmpty(QVariant(3)), QStringLiteral("3"));
    EXPECT_EQ(lenient::textOrEmpty(QVariant(QVariantList{1, 2})), QStringLiteral("[1,2]"));
    EXPECT_EQ(lenient::textForm(QVariant()), std::nullopt);
    EXPECT_EQ(lenient::textForm(QVariant(42.0)), std::optional<QString>(QStringLiteral("42")));
    EXPECT_EQ(lenient::textForm(QVariant(QString())), std::optional<QString>(QString()));
}

// The strict module's text form is the lenient one, with null spelled out.
TEST(LenientJson, StrictTextFormSpellsNull)
{
    EXPECT_EQ(json::textForm(QJsonValue(QJsonValue::Null)), QStringLiteral("null"));
    EXPECT_EQ(json::textForm(kMissing), QStringLiteral("null"));
    EXPECT_EQ(json::textForm(QJsonValue(7.5)), QStringLiteral("7.5"));
}

TEST(JsonWriters, AbsentOptionalsAreNull)
{
    EXPECT_TRUE(json::toJson(std::optional<qint64>()).isNull());
    EXPECT_TRUE(json::toJson(std::optional<QDateTime>()).isNull());
    EXPECT_TRUE(json::toJson(std::optional<bool>()).isNull());
    // Integers keep every digit: a double would round this one.
    EXPECT_EQ(json::toJson(std::optional<qint64>(9007199254740993LL)).toInteger(), 9007199254740993LL);
    EXPECT_EQ(json::toJson(std::optional<bool>(false)), QJsonValue(false));
    EXPECT_EQ(json::toJson(std::optional<double>(2.5)), QJsonValue(2.5));
    const QDateTime t(QDate(2024, 3, 1), QTime(9, 5, 7, 12), Qt::UTC);
    EXPECT_EQ(json::toJson(std::optional<QDateTime>(t)), QJsonValue(QStringLiteral("2024-03-01T09:05:07.012Z")));
}
