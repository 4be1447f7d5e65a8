#include "models/json_error.h"
#include "models/prescription/rx_header_settings.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace orvanta;

namespace {

QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

TEST(RxHeaderSettings, EmptyObjectGivesTheDefaultDesign)
{
    const auto s = RxHeaderSettings::fromJson({});
    EXPECT_EQ(s, RxHeaderSettings());
    EXPECT_FALSE(s.logo());
    EXPECT_FALSE(s.logoVisible());
    EXPECT_TRUE(s.headerLineVisible());
    EXPECT_FALSE(s.hasContent());
    const auto &f = s.footer();
    EXPECT_TRUE(f.enabled() && f.showQr() && f.showBarcode() && f.showPoweredBy());
    EXPECT_EQ(f.qrPosition(), RxFooterSlot::right);
    EXPECT_EQ(f.barcodePosition(), RxFooterSlot::center);
    EXPECT_TRUE(f.textBn().isEmpty());
}

TEST(RxHeaderSettings, LenientReadingOfFlagsTextsAndSlots)
{
    const auto s = RxHeaderSettings::fromJson(obj(R"({
        "left": {"name_bn": "ডা. রহিম", "mobile": 1711000000, "clinic_name": null},
        "right": null,
        "show_logo": "true",
        "show_header_line": null,
        "footer": {"enabled": false, "show_qr": "false", "show_barcode": 0,
                   "qr_position": "Left", "barcode_position": "left", "text_en": 12}
    })"));
    EXPECT_EQ(s.left().banglaName(), QStringLiteral("ডা. রহিম"));
    EXPECT_EQ(s.left().mobile(), QStringLiteral("1711000000"));
    EXPECT_EQ(s.left().clinic(), QString());
    EXPECT_FALSE(s.logoVisible());
    EXPECT_TRUE(s.headerLineVisible());
    EXPECT_FALSE(s.footer().enabled());
    EXPECT_TRUE(s.footer().showQr());
    EXPECT_TRUE(s.footer().showBarcode());
    EXPECT_EQ(s.footer().qrPosition(), RxFooterSlot::right);
    EXPECT_EQ(s.footer().barcodePosition(), RxFooterSlot::left);
    EXPECT_EQ(s.footer().textEn(), QStringLiteral("12"));

    EXPECT_FALSE(RxHeaderSettings::fromJson(obj(R"({"show_header_line": false})")).headerLineVisible());
}

TEST(RxHeaderSettings, WrongKindOfPartOrLogoFails)
{
    for (const char *json : {R"({"left": "x"})", R"({"right": []})", R"({"footer": 3})", R"({"logo": 5})"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(RxHeaderSettings::fromJson(obj(json)), FormatError);
    }
}

TEST(RxHeaderSettings, ContentRules)
{
    EXPECT_TRUE(RxHeaderSettings::fromJson(obj(R"({"logo": "data:image/png;base64,AA==", "show_logo": false})"))
                    .hasContent());
    EXPECT_FALSE(RxHeaderSettings::fromJson(obj(R"({"right": {"name_en": "   "}})")).hasContent());
    EXPECT_FALSE(RxHeaderSettings::fromJson(obj(R"({"logo": ""})")).hasContent());
    EXPECT_TRUE(RxHeaderSettings::fromJson(obj(R"({"right": {"hospital": "City"}})")).hasContent());
}

TEST(RxHeaderSettings, FooterLinesAreTrimmedAndEmptyOnesDropped)
{
    const auto f = RxFooterSettings().copyWith(std::nullopt, QStringLiteral("  প্রথম লাইন  \n\n দ্বিতীয়\n  "));
    EXPECT_EQ(f.bnLines(), (QStringList{"প্রথম লাইন", "দ্বিতীয়"}));
    EXPECT_TRUE(f.enLines().isEmpty());
}

TEST(RxHeaderSettings, RoundTripAndCopyWith)
{
    const RxFooterSettings footer = RxFooterSettings().copyWith(false, QStringLiteral("বাংলা"), QStringLiteral("En\nTwo"),
                                                                false, std::nullopt, false, RxFooterSlot::left,
                                                                RxFooterSlot::right);
    EXPECT_TRUE(footer.showBarcode()) << "fields not given are carried over";
    const RxHeaderSettings design(RxHeaderLeft("নাম", "এমবিবিএস", "ক্লিনিক", "017"),
                                  RxHeaderRight("Name", "MBBS", "Hospital", "018"),
                                  QStringLiteral("data:image/png;base64,AAAA"), true, false, footer);
    const QJsonObject json = design.toJson();
    EXPECT_EQ(json.value("footer").toObject().value("qr_position"), QJsonValue("left"));
    EXPECT_EQ(json.value("left").toObject().value("clinic_name"), QJsonValue("ক্লিনিক"));
    const auto text = QJsonDocument(json).toJson();
    EXPECT_EQ(RxHeaderSettings::fromJson(QJsonDocument::fromJson(text).object()), design);

    const QJsonObject noLogo = RxHeaderSettings().toJson();
    EXPECT_TRUE(noLogo.contains("logo"));
    EXPECT_TRUE(noLogo.value("logo").isNull());
    EXPECT_EQ(toString(RxFooterSlot::center), QStringLiteral("RxFooterSlot.center"));
}

} // namespace
