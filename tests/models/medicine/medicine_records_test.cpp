#include "models/json_error.h"
#include "models/medicine/medicine_data.h"
#include "models/medicine/medicine_group.h"
#include "models/medicine/medicine_usage.h"
#include "models/prescription/follow_up_group.h"
#include "models/sync/record_bytes.h"

#include "hoardex/hoardex_error.h"
#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::Bytes;
using hoardex::HoardexValue;

namespace {

const QDateTime kT0 = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);

void registerAll(hoardex::TypeRegistryImpl &r)
{
    registerAdapterOnce<MedicineUsageAdapter>(r);
    registerAdapterOnce<MedicineGroupAdapter>(r);
    registerAdapterOnce<MedicineGroupItemAdapter>(r);
    registerAdapterOnce<MedicineDataAdapter>(r);
}

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerAll(engine);
    return engine;
}

template<typename T>
std::shared_ptr<T> decodeAs(const QByteArray &bytes)
{
    return test::decode(registry(), bytes).as<T>();
}

std::string hex(const QByteArray &b) { return b.toHex(' ').toStdString(); }

} // namespace

// ---- MedicineUsage -------------------------------------------------------------------------

TEST(MedicineUsageAdapter, WritesElevenFieldsWithTheHistoryAsADateTimeList)
{
    MedicineUsage u(QStringLiteral("napa_500 mg_tablet"), QStringLiteral("Napa"), QStringLiteral("500 mg"),
                    QStringLiteral("Tablet"), QStringLiteral("Paracetamol"), QStringLiteral("Beximco"), 2, kT0,
                    true, kT0.addSecs(5), QList<QDateTime>{kT0.addSecs(-60), kT0});

    Bytes expected;
    expected.u8(21 + 32).u8(11);
    expected.field(0).text("napa_500 mg_tablet").field(1).text("Napa").field(2).text("500 mg");
    expected.field(3).text("Tablet").field(4).text("Paracetamol").field(5).text("Beximco");
    expected.field(6).integer(2).field(7).dateTime(kT0).field(8).boolean(true).field(9).dateTime(kT0.addSecs(5));
    expected.field(10).u8(10).u32(2).dateTime(kT0.addSecs(-60)).dateTime(kT0);

    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(std::make_shared<MedicineUsage>(u)))),
              hex(expected.bytes()));

    auto back = decodeAs<MedicineUsage>(expected.bytes());
    EXPECT_EQ(back->medicineKey, u.medicineKey);
    EXPECT_EQ(back->medicineName, u.medicineName);
    EXPECT_EQ(back->powerStrength, u.powerStrength);
    EXPECT_EQ(back->dosageForm, u.dosageForm);
    EXPECT_EQ(back->genericName, u.genericName);
    EXPECT_EQ(back->company, u.company);
    EXPECT_EQ(back->usageCount, 2);
    EXPECT_EQ(back->lastUsed, kT0);
    EXPECT_TRUE(back->isPinned);
    EXPECT_EQ(back->pinnedAt, kT0.addSecs(5));
    EXPECT_EQ(back->usageHistory, u.usageHistory);
    // Read and written again, the record keeps its bytes.
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(back))), hex(expected.bytes()));
}

Bytes usageRequiredOnly()
{
    Bytes b;
    b.u8(21 + 32).u8(8);
    b.field(0).text("k").field(1).text("N").field(2).text("S").field(3).text("F");
    b.field(4).text("G").field(5).text("C").field(6).integer(1).field(8).boolean(false);
    return b;
}

TEST(MedicineUsageAdapter, MissingOptionalIndicesTakeTheirDefaults)
{
    const QDateTime before = QDateTime::currentDateTime();
    auto u = decodeAs<MedicineUsage>(usageRequiredOnly().bytes());
    EXPECT_GE(u->lastUsed, before);  // index 7 missing reads as now
    EXPECT_FALSE(u->pinnedAt);
    EXPECT_TRUE(u->usageHistory.isEmpty());
}

TEST(MedicineUsageAdapter, MissingOrMistypedRequiredFieldFails)
{
    Bytes noCount;
    noCount.u8(21 + 32).u8(7);
    noCount.field(0).text("k").field(1).text("N").field(2).text("S").field(3).text("F");
    noCount.field(4).text("G").field(5).text("C").field(8).boolean(false);
    EXPECT_THROW(decodeAs<MedicineUsage>(noCount.bytes()), hoardex::HoardexTypeError);

    Bytes textCount = usageRequiredOnly();
    textCount.field(6).text("three");  // a later pair replaces the integer
    QByteArray bytes = textCount.bytes();
    bytes[1] = char(9);
    EXPECT_THROW(decodeAs<MedicineUsage>(bytes), hoardex::HoardexTypeError);

    Bytes badHistory = usageRequiredOnly();
    badHistory.field(10).textList({"yesterday"});
    bytes = badHistory.bytes();
    bytes[1] = char(9);
    EXPECT_THROW(decodeAs<MedicineUsage>(bytes), hoardex::HoardexTypeError);
}

TEST(MedicineUsage, UseAndPinChangeTheStoredRecord)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerAll(engine);
    auto box = test::run(engine.openBox<MedicineUsage>(QStringLiteral("medicine_usage")));

    // Stored without a history (index 10 missing): the next use starts a one-entry history.
    auto u = decodeAs<MedicineUsage>(usageRequiredOnly().bytes());
    test::run(box->put(QStringLiteral("k"), u));
    const QDateTime before = QDateTime::currentDateTime();
    u->incrementUsage();
    EXPECT_EQ(u->usageCount, 2);
    ASSERT_EQ(u->usageHistory.size(), 1);
    EXPECT_GE(u->usageHistory.first(), before);
    EXPECT_EQ(u->lastUsed, u->usageHistory.first());

    u->togglePin();
    EXPECT_TRUE(u->isPinned);
    ASSERT_TRUE(u->pinnedAt);
    u->togglePin();
    EXPECT_FALSE(u->isPinned);
    EXPECT_FALSE(u->pinnedAt);
    u->togglePin();

    // The saves were started without waiting; closing waits for them, reopening reads them.
    test::run(box->close());
    box = test::run(engine.openBox<MedicineUsage>(QStringLiteral("medicine_usage")));
    auto back = box->get(QStringLiteral("k"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->usageCount, 2);
    EXPECT_EQ(back->usageHistory.size(), 1);
    EXPECT_TRUE(back->isPinned);
    EXPECT_TRUE(back->pinnedAt);
}

TEST(MedicineUsage, TogglePinTwiceOnAPinnedRecordKeepsTheSecondTime)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerAll(engine);
    auto box = test::run(engine.openBox<MedicineUsage>(QStringLiteral("medicine_usage")));
    auto u = std::make_shared<MedicineUsage>("k", "N", "S", "F", "G", "C", 1, kT0, true, kT0);
    test::run(box->put(QStringLiteral("k"), u));
    u->togglePin();
    const QDateTime before = QDateTime::currentDateTime();
    u->togglePin();
    EXPECT_TRUE(u->isPinned);
    ASSERT_TRUE(u->pinnedAt);
    EXPECT_GE(*u->pinnedAt, before);
    test::run(box->close());
}

TEST(MedicineUsage, OperationsOutsideABoxChangeFieldsThenFail)
{
    MedicineUsage u("k", "N", "S", "F", "G", "C", 1);
    try {
        u.incrementUsage();
        FAIL() << "expected HoardexError";
    } catch (const hoardex::HoardexError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("This object is currently not in a box."));
    }
    EXPECT_EQ(u.usageCount, 2);
    EXPECT_EQ(u.usageHistory.size(), 1);
    EXPECT_THROW(u.togglePin(), hoardex::HoardexError);
    EXPECT_TRUE(u.isPinned);
}

// ---- MedicineGroup and its items -------------------------------------------------------------

TEST(MedicineGroupAdapter, NestsItemsAsTaggedRecordsAndKeepsEveryField)
{
    auto item = std::make_shared<MedicineGroupItem>(QStringLiteral("Napa"), QStringLiteral("Paracetamol"),
                                                    QStringLiteral("500 mg"), QStringLiteral("Tablet"),
                                                    QStringLiteral("Beximco"), QStringLiteral("1+0+1"),
                                                    QStringLiteral("৭ দিন"), std::nullopt);
    MedicineGroup g(QStringLiteral("1700000000000"), QStringLiteral("Fever"), 5, QStringLiteral("Medicines"),
                    QList<std::shared_ptr<MedicineGroupItem>>{item}, kT0, kT0.addSecs(60));

    Bytes expected;
    expected.u8(63 + 32).u8(7);
    expected.field(0).text("1700000000000").field(1).text("Fever").field(2).integer(5).field(3).text("Medicines");
    expected.field(4).u8(10).u32(1);
    expected.u8(64 + 32).u8(8).field(0).text("Napa").field(1).text("Paracetamol").field(2).text("500 mg");
    expected.field(3).text("Tablet").field(4).text("Beximco").field(5).text("1+0+1").field(6).text("৭ দিন");
    expected.field(7).null();
    expected.field(5).dateTime(kT0).field(6).dateTime(kT0.addSecs(60));

    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(std::make_shared<MedicineGroup>(g)))),
              hex(expected.bytes()));

    auto back = decodeAs<MedicineGroup>(expected.bytes());
    EXPECT_EQ(back->id, g.id);
    EXPECT_EQ(back->name, g.name);
    EXPECT_EQ(back->score, 5);
    EXPECT_EQ(back->type, g.type);
    EXPECT_EQ(back->createdAt, kT0);
    EXPECT_EQ(back->updatedAt, kT0.addSecs(60));
    ASSERT_EQ(back->medicines.size(), 1);
    EXPECT_EQ(back->medicines[0]->toJson(), item->toJson());
}

TEST(MedicineGroupAdapter, MissingOptionalIndicesAndWrongKinds)
{
    Bytes minimal;
    minimal.u8(63 + 32).u8(4).field(0).text("1").field(1).text("G").field(2).integer(0).field(3).text("Other");
    const QDateTime before = QDateTime::currentDateTime();
    auto g = decodeAs<MedicineGroup>(minimal.bytes());
    EXPECT_TRUE(g->medicines.isEmpty());
    EXPECT_GE(g->createdAt, before);
    EXPECT_GE(g->updatedAt, before);

    // A list at index 4 holding something other than items is refused.
    Bytes badList = minimal;
    badList.field(4).u8(10).u32(1).text("Napa");
    QByteArray bytes = badList.bytes();
    bytes[1] = char(5);
    EXPECT_THROW(decodeAs<MedicineGroup>(bytes), hoardex::HoardexTypeError);

    Bytes itemWithoutName;
    itemWithoutName.u8(64 + 32).u8(4).field(1).text("").field(2).text("").field(3).text("").field(4).text("");
    EXPECT_THROW(decodeAs<MedicineGroupItem>(itemWithoutName.bytes()), hoardex::HoardexTypeError);
}

TEST(MedicineGroup, CopyWithKeepsIdentityAndCreationAndMovesUpdatedAt)
{
    auto item = std::make_shared<MedicineGroupItem>(QStringLiteral("Napa"));
    MedicineGroup g(QStringLiteral("7"), QStringLiteral("Fever"), 3, QStringLiteral("Medicines"),
                    QList<std::shared_ptr<MedicineGroupItem>>{item}, kT0, kT0);
    const QDateTime before = QDateTime::currentDateTime();
    auto same = g.copyWith(g.medicines, g.name, g.score, g.type);
    EXPECT_EQ(same->id, g.id);
    EXPECT_EQ(same->createdAt, kT0);
    EXPECT_GE(same->updatedAt, before);
    EXPECT_EQ(g.updatedAt, kT0);

    auto changed = g.copyWith({}, QStringLiteral("Cold"), 9, QStringLiteral("Supplements"));
    EXPECT_EQ(changed->name, QStringLiteral("Cold"));
    EXPECT_EQ(changed->score, 9);
    EXPECT_EQ(changed->type, QStringLiteral("Supplements"));
    EXPECT_TRUE(changed->medicines.isEmpty());
    EXPECT_EQ(g.name, QStringLiteral("Fever"));
    EXPECT_EQ(g.medicines.size(), 1);
}

TEST(MedicineGroup, JsonUsesCamelCaseKeysAndIsoTimes)
{
    auto bare = std::make_shared<MedicineGroupItem>(QStringLiteral("Napa"));
    MedicineGroup g(QStringLiteral("7"), QStringLiteral("Fever"), 3, QStringLiteral("Medicines"),
                    QList<std::shared_ptr<MedicineGroupItem>>{bare}, kT0, kT0.addSecs(1));
    const QJsonObject o = g.toJson();
    EXPECT_EQ(QStringList(o.keys()),
              (QStringList{"createdAt", "id", "medicines", "name", "score", "type", "updatedAt"}));
    EXPECT_EQ(o["score"].toInteger(), 3);
    EXPECT_EQ(QDateTime::fromString(o["createdAt"].toString(), Qt::ISODateWithMs), kT0);
    EXPECT_EQ(QDateTime::fromString(o["updatedAt"].toString(), Qt::ISODateWithMs), kT0.addSecs(1));

    const QJsonObject item = o["medicines"].toArray().at(0).toObject();
    EXPECT_EQ(item, QJsonDocument::fromJson(R"({"medicineName":"Napa","genericName":"","powerStrength":"",
        "dosageForm":"","company":"","dosage":null,"duration":null,"advice":null})").object());
}

// ---- MedicineData ----------------------------------------------------------------------------

TEST(MedicineData, JsonAndAdapterKeepEveryField)
{
    const QJsonObject json = QJsonDocument::fromJson(R"({"dosage_form":"Tablet","medicine_name":"Napa",
        "generic_name":"Paracetamol","power_strength":"500 mg","company":"Beximco","category":"Analgesic"})")
                                 .object();
    const MedicineData m = MedicineData::fromJson(json);
    EXPECT_EQ(m, MedicineData("Tablet", "Napa", "Paracetamol", "500 mg", "Beximco", "Analgesic"));

    Bytes expected;
    expected.u8(30 + 32).u8(6).field(0).text("Tablet").field(1).text("Napa").field(2).text("Paracetamol");
    expected.field(3).text("500 mg").field(4).text("Beximco").field(5).text("Analgesic");
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(std::make_shared<MedicineData>(m)))), hex(expected.bytes()));
    EXPECT_EQ(*decodeAs<MedicineData>(expected.bytes()), m);

    Bytes short5;
    short5.u8(30 + 32).u8(5).field(0).text("").field(1).text("").field(2).text("").field(3).text("").field(4).text("");
    EXPECT_THROW(decodeAs<MedicineData>(short5.bytes()), hoardex::HoardexTypeError);
}

TEST(MedicineData, FromJsonDefaultsMissingKeysAndRefusesNonText)
{
    const MedicineData m = MedicineData::fromJson(
        QJsonDocument::fromJson(R"({"medicine_name":"Napa","company":null})").object());
    EXPECT_EQ(m.medicineName, QStringLiteral("Napa"));
    EXPECT_TRUE(m.category.isEmpty());
    EXPECT_FALSE(m.company.isNull());
    EXPECT_TRUE(m.company.isEmpty());

    for (const char *doc : {R"({"power_strength":500})", R"({"generic_name":["a"]})", R"({"category":true})"}) {
        SCOPED_TRACE(doc);
        EXPECT_THROW(MedicineData::fromJson(QJsonDocument::fromJson(doc).object()), FormatError);
    }
}

// ---- FollowUpGroup ---------------------------------------------------------------------------

TEST(FollowUpGroup, JsonUsesCamelCaseKeys)
{
    FollowUpGroup f(QStringLiteral("0b7c6a2e-3f1d-4c55-9d7e-1a2b3c4d5e6f"), QStringLiteral("Diabetes review"),
                    {QStringLiteral("HbA1c"), QStringLiteral("Foot exam")}, 3, QStringLiteral("মাস"), std::nullopt,
                    kT0, kT0.addSecs(1));
    QJsonObject o = f.toJson();
    EXPECT_EQ(o, QJsonDocument::fromJson(QStringLiteral(R"({"id":"0b7c6a2e-3f1d-4c55-9d7e-1a2b3c4d5e6f",
        "name":"Diabetes review","items":["HbA1c","Foot exam"],"daysAfter":3,"dateUnit":"মাস",
        "specificDate":null,"createdAt":"%1","updatedAt":"%2"})")
                                                 .arg(kT0.toString(Qt::ISODateWithMs),
                                                      kT0.addSecs(1).toString(Qt::ISODateWithMs))
                                                 .toUtf8())
                     .object());

    f.specificDate = kT0.addDays(90);
    o = f.toJson();
    EXPECT_EQ(QDateTime::fromString(o["specificDate"].toString(), Qt::ISODateWithMs), kT0.addDays(90));
}
