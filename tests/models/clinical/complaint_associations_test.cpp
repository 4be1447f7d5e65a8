#include "models/clinical/chief_complaint_id.h"
#include "models/clinical/symptom_association.h"
#include "models/sync/record_bytes.h"

#include "hoardex/hoardex_error.h"
#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvanta;
using hoardex::HoardexValue;
using orvanta::test::Bytes;

namespace {

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerAdapterOnce<SymptomAssociationAdapter>(engine);
    return engine;
}

std::string hex(const QByteArray &b) { return b.toHex(' ').toStdString(); }

} // namespace

TEST(ChiefComplaintIdList, FirstOccurrenceWinsAcrossTextsAndNumbers)
{
    const QJsonArray in = QJsonDocument::fromJson(R"([" 12 ", 12, "", null, "12", "a", "abc", "ABC"])").array();
    const auto ids = ChiefComplaintId::parseList(QJsonValue(in));
    ASSERT_TRUE(ids);
    EXPECT_EQ(toRawValues(*ids), (QStringList{"12", "a", "abc", "ABC"}));

    for (const char *doc : {"[]", R"(["  ", ""])", R"({"a": 1})", R"("12")"}) {
        SCOPED_TRACE(doc);
        const QJsonDocument d = QJsonDocument::fromJson(QByteArray("{\"v\":") + doc + "}");
        EXPECT_FALSE(ChiefComplaintId::parseList(d.object().value("v")));
    }
    EXPECT_LT(ChiefComplaintId("B").compareTo(ChiefComplaintId("a")), 0);  // code units, not letters
    EXPECT_EQ(ChiefComplaintId("a").compareTo(ChiefComplaintId("a")), 0);
}

TEST(ResolvedChiefComplaint, ClinicalRowAndText)
{
    const ResolvedChiefComplaint r{ChiefComplaintId("7"), "Fever"};
    const QVariantMap row = r.toClinicalMap();
    EXPECT_EQ(row.value("name"), QVariant("Fever"));
    EXPECT_EQ(row.value("id"), QVariant("7"));
    EXPECT_EQ(row.value("duration"), QVariant("Day(s)"));
    for (const char *key : {"value", "forField", "note"})
        EXPECT_EQ(row.value(key), QVariant(QString(""))) << key;
    EXPECT_EQ(row.size(), 7);
    const QVariantMap detail = row.value("symptomDetail").toMap();
    EXPECT_EQ(detail, (QVariantMap{{"durationNumber", QString("")},
                                   {"durationUnit", QString("Day(s)")},
                                   {"verbatimTags", QStringList()},
                                   {"associated", QString("")}}));
    EXPECT_EQ(r.toString(), QStringLiteral("ResolvedChiefComplaint(7: Fever)"));
}

TEST(SymptomAssociationAdapter, BytesJsonAndRequiredFields)
{
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    SymptomAssociation s("Cough", {"Fever", "Sore throat"}, t, 3);
    Bytes expected;
    expected.u8(26 + 32).u8(4).field(0).text("Cough").field(1).textList({"Fever", "Sore throat"});
    expected.field(2).dateTime(t).field(3).integer(3);
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(std::make_shared<SymptomAssociation>(s)))),
              hex(expected.bytes()));
    auto back = test::decode(registry(), expected.bytes()).as<SymptomAssociation>();
    EXPECT_EQ(back->symptomName, s.symptomName);
    EXPECT_EQ(back->associatedSymptoms, s.associatedSymptoms);
    EXPECT_EQ(back->lastUsed, t);
    EXPECT_EQ(back->usageCount, 3);

    // Every field is required.
    Bytes noCount;
    noCount.u8(26 + 32).u8(3).field(0).text("Cough").field(1).textList({}).field(2).dateTime(t);
    EXPECT_THROW(test::decode(registry(), noCount.bytes()), hoardex::HoardexTypeError);
    Bytes short4;
    short4.u8(26 + 32).u8(4).field(0).text("Cough").field(1).textList({}).field(2).dateTime(t);
    EXPECT_THROW(test::decode(registry(), short4.bytes()), hoardex::HoardexRangeError);

    // JSON: the local time without a zone suffix.
    const QDateTime local(QDate(2024, 3, 5), QTime(9, 30, 0), Qt::LocalTime);
    const QJsonObject o = SymptomAssociation("Cough", {"Fever"}, local, 1).toJson();
    EXPECT_EQ(o, QJsonDocument::fromJson(R"({"symptomName":"Cough","associatedSymptoms":["Fever"],
        "lastUsed":"2024-03-05T09:30:00.000","usageCount":1})").object());
}

TEST(SymptomAssociation, CopyWithKeepsNameAndCountUnlessGiven)
{
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    SymptomAssociation s(" Cough ", {"Fever"}, t, 2);
    auto same = s.copyWith({"Fever", "Cold"}, t.addSecs(5));
    EXPECT_EQ(same->symptomName, QStringLiteral(" Cough "));
    EXPECT_EQ(same->usageCount, 2);
    EXPECT_EQ(same->lastUsed, t.addSecs(5));
    auto counted = s.copyWith({"Fever"}, t, 3);
    EXPECT_EQ(counted->usageCount, 3);
    EXPECT_EQ(s.associatedSymptoms, QStringList{"Fever"});
}

TEST(SymptomAssociation, StoredUnderItsKeyAndReadAfterReopening)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerAdapterOnce<SymptomAssociationAdapter>(engine);
    auto box = test::run(engine.openBox<SymptomAssociation>(QStringLiteral("symptom_associations")));
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    test::run(box->put(QStringLiteral("cough"), std::make_shared<SymptomAssociation>("Cough", QStringList{"Fever"}, t, 1)));
    test::run(box->close());
    box = test::run(engine.openBox<SymptomAssociation>(QStringLiteral("symptom_associations")));
    auto back = box->get(QStringLiteral("cough"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->symptomName, QStringLiteral("Cough"));
    EXPECT_EQ(back->lastUsed, t);
    test::run(box->close());
}
