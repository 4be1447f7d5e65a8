#include "models/json_error.h"
#include "models/referral/doctor.h"
#include "models/referral/referral_selection.h"
#include "models/sync/record_bytes.h"

#include "hoardex/hoardex_error.h"
#include "support/test_support.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvanta;
using hoardex::HoardexValue;
using orvanta::test::Bytes;

namespace {

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerAdapterOnce<DoctorAdapter>(engine);
    return engine;
}

std::string hex(const QByteArray &b) { return b.toHex(' ').toStdString(); }

QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

Doctor row(const char *json, const std::optional<QString> &location = QStringLiteral("Dhanmondi"))
{
    return Doctor::fromJson(parse(json), "Cardiology", "Square Hospital", location);
}

} // namespace

TEST(Doctor, DerivedIdIsStableAndIgnoresVisitingDetails)
{
    const Doctor a = row(R"({"name":"Dr. A","specialist":"MBBS, FCPS","room":"501","visiting_hours":"5-9pm"})");
    const Doctor b = row(R"({"name":"Dr. A","specialist":"MBBS, FCPS","room":"501","visiting_hours":"4-8pm",
                             "institute":"BSMMU"})");
    const Doctor c = row(R"({"name":"Dr. A","specialist":"MBBS, FCPS","room":"502"})");
    EXPECT_TRUE(a.id.startsWith(QLatin1String("bundled_")));
    EXPECT_EQ(a.id, b.id);
    EXPECT_NE(a.id, c.id);
    EXPECT_NE(a.id, row(R"({"name":"Dr. A","specialist":"MBBS, FCPS","room":"501"})", std::nullopt).id);

    // The hash itself: one-at-a-time over UTF-16 units, low 30 bits, lower-case hex.
    EXPECT_EQ(Doctor::derivedId(QStringLiteral("a")), QStringLiteral("bundled_a2e9442"));
    EXPECT_EQ(Doctor::derivedId(QStringLiteral("")), QStringLiteral("bundled_1"));  // 0 becomes 1
    EXPECT_EQ(a.id, QStringLiteral("bundled_3a71a0f1"));
    EXPECT_EQ(row(R"({"id":"d-7","name":"X"})").id, QStringLiteral("d-7"));
}

TEST(Doctor, FromJsonTakesPlaceFromTheFileAndRefusesWrongKinds)
{
    const Doctor d = row(R"({"name":"Dr. B","department":"Ignored","hospital":"Ignored","isCustom":true,
                             "createdAt":"2024-02-03T10:20:30"})");
    EXPECT_EQ(d.department, QStringLiteral("Cardiology"));
    EXPECT_EQ(d.hospital, QStringLiteral("Square Hospital"));
    EXPECT_EQ(d.hospitalLocation, QStringLiteral("Dhanmondi"));
    EXPECT_EQ(d.specialist, QStringLiteral(""));
    EXPECT_FALSE(d.room);
    EXPECT_TRUE(d.isCustom);
    ASSERT_TRUE(d.createdAt);
    EXPECT_EQ(d.createdAt->date(), QDate(2024, 2, 3));
    EXPECT_FALSE(row(R"({"name":"Dr. C","createdAt":"last week"})").createdAt);
    EXPECT_TRUE(row(R"({"name":"Dr. C","createdAt":"2024-02-03"})").createdAt);

    for (const char *bad : {R"({"id":5})", R"({"name":7})", R"({"isCustom":"yes"})", R"({"room":101})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(row(bad), FormatError);
    }
}

TEST(Doctor, JsonFormAndReferralText)
{
    Doctor d = row(R"({"id":"d1","name":"Dr. A","specialist":"FCPS","room":"501","visiting_days":"Sat-Thu",
                       "contact_for_serial":"017"})");
    EXPECT_EQ(d.toJson(), parse(R"({"id":"d1","name":"Dr. A","specialist":"FCPS","department":"Cardiology",
        "hospital":"Square Hospital","hospitalLocation":"Dhanmondi","room":"501","visiting_days":"Sat-Thu",
        "visiting_hours":null,"contact_for_serial":"017","institute":null,"isCustom":false,"createdAt":null})"));
    EXPECT_EQ(d.getFormattedReferral(),
              QStringLiteral("Dr. A, FCPS, Square Hospital\nRoom 501 | Sat-Thu | Serial: 017"));

    Doctor nameOnly;
    nameOnly.name = "Dr. Z";
    EXPECT_EQ(nameOnly.getFormattedReferral(), QStringLiteral("Dr. Z"));
    nameOnly.visitingHours = "6-9pm";
    nameOnly.room = "";  // present but empty: left out
    EXPECT_EQ(nameOnly.getFormattedReferral(), QStringLiteral("Dr. Z\n6-9pm"));
    nameOnly.visitingDays = "Sun";
    EXPECT_EQ(nameOnly.getFormattedReferral(), QStringLiteral("Dr. Z\nSun, 6-9pm"));
}

TEST(DoctorAdapter, ThirteenFieldsAndRequiredOnes)
{
    Doctor d;
    d.id = "custom_1";
    d.name = "Dr. C";
    d.specialist = "MD";
    d.hospital = "City";
    d.room = "12";
    d.isCustom = true;
    d.createdAt = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    Bytes b;
    b.u8(25 + 32).u8(13).field(0).text("custom_1").field(1).text("Dr. C").field(2).text("MD").field(3).null();
    b.field(4).text("City").field(5).null().field(6).text("12").field(7).null().field(8).null().field(9).null();
    b.field(10).null().field(11).boolean(true).field(12).dateTime(*d.createdAt);
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(std::make_shared<Doctor>(d)))), hex(b.bytes()));
    auto back = test::decode(registry(), b.bytes()).as<Doctor>();
    EXPECT_EQ(back->toJson(), d.toJson());

    Bytes noHospital;
    noHospital.u8(25 + 32).u8(4).field(0).text("x").field(1).text("n").field(2).text("s").field(11).boolean(false);
    EXPECT_THROW(test::decode(registry(), noHospital.bytes()), hoardex::HoardexTypeError);
}

TEST(Doctor, CustomDoctorsSurviveReopeningTheBox)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerAdapterOnce<DoctorAdapter>(engine);
    auto box = test::run(engine.openBox<Doctor>(QStringLiteral("referral_doctors")));
    auto d = std::make_shared<Doctor>(row(R"({"name":"Dr. D","isCustom":true})"));
    test::run(box->put(d->id, d));
    test::run(box->close());
    box = test::run(engine.openBox<Doctor>(QStringLiteral("referral_doctors")));
    auto back = box->get(d->id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toJson(), d->toJson());
    test::run(box->close());
}

TEST(ReferralSelection, DisplayAndPrintTexts)
{
    const ReferralSelection doctor("doctor", "Dr. A", "ignored note", "d1", "\n  \n  Dr. A, FCPS  \nRoom 5\n");
    EXPECT_TRUE(doctor.isDoctor());
    EXPECT_EQ(doctor.displayLine(), QStringLiteral("Dr. A, FCPS"));
    EXPECT_EQ(doctor.printBlock(), QStringLiteral("Dr. A, FCPS  \nRoom 5"));
    EXPECT_EQ(ReferralSelection("doctor", "Dr. B").displayLine(), QStringLiteral("Dr. B"));
    EXPECT_EQ(ReferralSelection("doctor", "Dr. B", {}, {}, "   ").printBlock(), QStringLiteral("Dr. B"));
    EXPECT_EQ(ReferralSelection("doctor", "Dr. B", {}, {}, "  \n ").displayLine(), QStringLiteral("Dr. B"));

    const ReferralSelection blankNote("specialty", "Cardiology", "   ");
    EXPECT_TRUE(blankNote.isSpecialty());
    EXPECT_EQ(blankNote.displayLine(), QStringLiteral("Refer to Cardiology"));
    EXPECT_EQ(blankNote.printBlock(), QStringLiteral("Refer to Cardiology"));
    const auto noted = blankNote.copyWith(QStringLiteral(" for ECHO "));
    EXPECT_EQ(noted.displayLine(), QStringLiteral("Refer to Cardiology (for ECHO)"));
    EXPECT_EQ(noted.printBlock(), QStringLiteral("Refer to Cardiology — for ECHO"));
    EXPECT_EQ(blankNote.note, QStringLiteral("   "));
    // Any other kind is treated like a specialty.
    EXPECT_EQ(ReferralSelection("clinic", "Eye clinic").printBlock(), QStringLiteral("Refer to Eye clinic"));

    EXPECT_EQ(ReferralSelection::formatReferralText({}), QStringLiteral(""));
    EXPECT_EQ(ReferralSelection::formatReferralText({doctor, noted, ReferralSelection("doctor", "", {}, {}, " ")}),
              QStringLiteral("Dr. A, FCPS  \nRoom 5\n\nRefer to Cardiology — for ECHO"));
}

TEST(ReferralSelection, JsonAndListRoundTrip)
{
    const ReferralSelection blankNote("specialty", "Cardiology", "   ");
    EXPECT_EQ(blankNote.toJson(), parse(R"({"kind":"specialty","label":"Cardiology"})"));
    EXPECT_EQ(ReferralSelection("doctor", "Dr. A", {}, "", " text ").toJson(),
              parse(R"({"kind":"doctor","label":"Dr. A","formattedText":"text"})"));
    EXPECT_EQ(ReferralSelection("doctor", "Dr. A", {}, " d1 ").toJson(),
              parse(R"({"kind":"doctor","label":"Dr. A","doctorId":" d1 "})"));

    const QList<ReferralSelection> list{ReferralSelection("doctor", "Dr. A", {}, "d1", "Dr. A, FCPS"),
                                        ReferralSelection("specialty", "ENT", "urgent")};
    const QString encoded = ReferralSelection::encodeList(list);
    EXPECT_EQ(ReferralSelection::decodeList(encoded), list);

    const auto read = ReferralSelection::fromJson(parse(R"({"label":5,"note":true})"));
    EXPECT_EQ(read.kind, QStringLiteral("specialty"));
    EXPECT_EQ(read.label, QStringLiteral("5"));
    EXPECT_EQ(read.note, QStringLiteral("true"));
    EXPECT_FALSE(read.doctorId);

    for (const char *text : {"", "   ", R"({"kind":"doctor"})", "42", "not json", R"(["a","b"])"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(ReferralSelection::decodeList(QString::fromUtf8(text)).isEmpty());
    }
    EXPECT_TRUE(ReferralSelection::decodeList(std::nullopt).isEmpty());
    const auto one = ReferralSelection::decodeList(QStringLiteral(R"([{"kind":"specialty","label":"ENT"},
        {"kind":"doctor","label":"  "}, 7])"));
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].label, QStringLiteral("ENT"));
}

TEST(ReferralSelection, LegacyText)
{
    EXPECT_TRUE(ReferralSelection::fromLegacyReferralText(std::nullopt).isEmpty());
    EXPECT_TRUE(ReferralSelection::fromLegacyReferralText(QStringLiteral(" \n ")).isEmpty());

    const auto two = ReferralSelection::fromLegacyReferralText(
        QStringLiteral("  Dr. A\nSquare\n\n\n Dr. B , Labaid \nRoom 3\n"));
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0], ReferralSelection("doctor", "Dr. A", {}, {}, "Dr. A\nSquare"));
    EXPECT_EQ(two[1].label, QStringLiteral("Dr. B , Labaid"));
    EXPECT_EQ(two[1].formattedText, QStringLiteral("Dr. B , Labaid \nRoom 3"));

    const auto one = ReferralSelection::fromLegacyReferralText(QStringLiteral("Dr. A\nSquare\n  \nDr. B"));
    ASSERT_EQ(one.size(), 1);  // a line of blanks does not separate paragraphs
    EXPECT_EQ(one[0].label, QStringLiteral("Dr. A"));
    EXPECT_EQ(one[0].formattedText, QStringLiteral("Dr. A\nSquare\n  \nDr. B"));
    EXPECT_FALSE(one[0].note);
    EXPECT_FALSE(one[0].doctorId);
}
