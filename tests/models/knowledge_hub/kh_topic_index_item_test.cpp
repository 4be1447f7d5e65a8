#include "models/knowledge_hub/kh_topic_index_item.h"
#include "models/sync/record_bytes.h"

#include "hoardex/hoardex_error.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using hoardex::HoardexValue;
using orvanta::test::Bytes;

namespace {

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerAdapterOnce<KhTopicIndexItemAdapter>(engine);
    return engine;
}

std::string hex(const QByteArray &b) { return b.toHex(' ').toStdString(); }

void expectDefaults(const KhTopicIndexItem &i, bool exceptSpecialty = false)
{
    for (const QString *t : {&i.topicId, &i.title, &i.category, &i.summary, &i.sourceFile, &i.language, &i.updatedAt}) {
        EXPECT_TRUE(t->isEmpty());
        EXPECT_FALSE(t->isNull());  // never "nothing"
    }
    if (!exceptSpecialty) {
        EXPECT_EQ(i.specialty, QStringLiteral(""));
    }
    EXPECT_EQ(i.rank, 0);
    EXPECT_EQ(i.chunkCount, 0);
    EXPECT_EQ(i.version, 0);
    EXPECT_TRUE(i.keywords.isEmpty());
    EXPECT_TRUE(i.chunkIds.isEmpty());
}

} // namespace

TEST(KhTopicIndexItemAdapter, ThirteenFieldsWithTypedLists)
{
    KhTopicIndexItem item;
    item.topicId = "t1";
    item.title = "Dengue";
    item.specialty = "Medicine";
    item.rank = 3;
    item.keywords = {"fever", "platelet"};
    item.chunkIds = {4, 9};
    item.version = 103;

    Bytes b;
    b.u8(103 + 32).u8(13).field(0).text("t1").field(1).text("Dengue").field(2).text("Medicine").field(3).text("");
    b.field(4).integer(3).field(5).text("").field(6).textList({"fever", "platelet"}).field(7).integer(0);
    b.field(8).text("").field(9).u8(6).u32(2).f64(4).f64(9).field(10).text("").field(11).integer(103);
    b.field(12).text("");
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(std::make_shared<KhTopicIndexItem>(item)))), hex(b.bytes()));

    auto back = test::decode(registry(), b.bytes()).as<KhTopicIndexItem>();
    EXPECT_EQ(back->title, item.title);
    EXPECT_EQ(back->keywords, item.keywords);
    EXPECT_EQ(back->chunkIds, item.chunkIds);
    EXPECT_EQ(back->version, 103);
    EXPECT_FALSE(back->category.isNull());
    // Written again, the same bytes: empty texts and lists stay written, not null.
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(back))), hex(b.bytes()));
}

TEST(KhTopicIndexItemAdapter, AbsenceGivesDefaultsWrongKindsFail)
{
    Bytes none;
    none.u8(103 + 32).u8(0);
    expectDefaults(*test::decode(registry(), none.bytes()).as<KhTopicIndexItem>());

    Bytes onlySpecialty;
    onlySpecialty.u8(103 + 32).u8(3).field(2).text("Cardiology").field(6).null().field(40).text("unknown index");
    auto s = test::decode(registry(), onlySpecialty.bytes()).as<KhTopicIndexItem>();
    EXPECT_EQ(s->specialty, QStringLiteral("Cardiology"));
    expectDefaults(*s, true);

    // A list of any values holding integers is read as the integer list.
    Bytes anyList;
    anyList.u8(103 + 32).u8(1).field(9).u8(10).u32(2).integer(1).integer(2);
    EXPECT_EQ(test::decode(registry(), anyList.bytes()).as<KhTopicIndexItem>()->chunkIds, (QList<qint64>{1, 2}));

    Bytes textAt4;
    textAt4.u8(103 + 32).u8(1).field(4).text("3");
    EXPECT_THROW(test::decode(registry(), textAt4.bytes()), hoardex::HoardexTypeError);
    Bytes textsAt9;
    textsAt9.u8(103 + 32).u8(1).field(9).textList({"1"});
    EXPECT_THROW(test::decode(registry(), textsAt9.bytes()), hoardex::HoardexTypeError);
    Bytes cut;
    cut.u8(103 + 32).u8(2).field(2).text("x");
    EXPECT_THROW(test::decode(registry(), cut.bytes()), hoardex::HoardexRangeError);
}

TEST(KhTopicIndexItem, StoredItemSurvivesReopeningItsBox)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerAdapterOnce<KhTopicIndexItemAdapter>(engine);
    auto box = test::run(engine.openBox<KhTopicIndexItem>(QStringLiteral("kh_topic_index_v103")));
    auto item = std::make_shared<KhTopicIndexItem>();
    item->specialty = "Paediatrics";
    item->chunkIds = {7};
    test::run(box->put(QStringLiteral("t"), item));
    test::run(box->close());
    box = test::run(engine.openBox<KhTopicIndexItem>(QStringLiteral("kh_topic_index_v103")));
    auto back = box->get(QStringLiteral("t"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->specialty, QStringLiteral("Paediatrics"));
    EXPECT_EQ(back->chunkIds, QList<qint64>{7});
    test::run(box->close());
}
