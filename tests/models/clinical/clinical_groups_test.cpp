#include "models/clinical/chief_complaint_group.h"
#include "models/clinical/clinical_adapters.h"
#include "models/clinical/clinical_context_snapshot.h"
#include "models/clinical/diagnosis_group.h"
#include "models/clinical/investigation_group.h"
#include "models/investigation/investigation_adapters.h"
#include "models/meal_plan/meal_plan_adapters.h"
#include "models/sync/record_bytes.h"

#include "hoardex/hoardex_error.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using hoardex::HoardexValue;
using orvanta::test::Bytes;

namespace {

const QDateTime kT0 = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);

void registerAll(hoardex::TypeRegistryImpl &r)
{
    registerAdapterOnce<ChiefComplaintGroupAdapter>(r);
    registerAdapterOnce<DiagnosisGroupAdapter>(r);
    registerAdapterOnce<InvestigationGroupAdapter>(r);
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

TEST(ClinicalGroupAdapters, WriteEveryFieldUnderItsIndex)
{
    ChiefComplaintGroup cc("g1", "Fever set", {"Fever", "Cough"}, 4, kT0, kT0.addSecs(1));
    Bytes ccBytes;
    ccBytes.u8(31 + 32).u8(6).field(0).text("g1").field(1).text("Fever set").field(2).textList({"Fever", "Cough"});
    ccBytes.field(3).integer(4).field(4).dateTime(kT0).field(5).dateTime(kT0.addSecs(1));
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(std::make_shared<ChiefComplaintGroup>(cc)))),
              hex(ccBytes.bytes()));

    DiagnosisGroup dx("1700000000000", "DM", {"Type 2 diabetes", "Hypertension"}, 2, QStringList{"E11", "I10"}, kT0,
                      kT0);
    Bytes dxBytes;
    dxBytes.u8(32 + 32).u8(7).field(0).text("1700000000000").field(1).text("DM");
    dxBytes.field(2).textList({"Type 2 diabetes", "Hypertension"}).field(3).textList({"E11", "I10"});
    dxBytes.field(4).integer(2).field(5).dateTime(kT0).field(6).dateTime(kT0);
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(std::make_shared<DiagnosisGroup>(dx)))),
              hex(dxBytes.bytes()));

    InvestigationGroup ix("predefined_lipid", "Lipids", {"Cholesterol", "CBC"}, QStringList{"2093-3"}, 7, kT0, kT0);
    Bytes ixBytes;
    ixBytes.u8(33 + 32).u8(7).field(0).text("predefined_lipid").field(1).text("Lipids");
    ixBytes.field(2).textList({"Cholesterol", "CBC"}).field(3).textList({"2093-3"});
    ixBytes.field(4).integer(7).field(5).dateTime(kT0).field(6).dateTime(kT0);
    EXPECT_EQ(hex(test::encode(registry(), HoardexValue(std::make_shared<InvestigationGroup>(ix)))),
              hex(ixBytes.bytes()));

    // Read back: every value, and a short code list stays short (positions beyond read "").
    auto ccBack = decodeAs<ChiefComplaintGroup>(ccBytes.bytes());
    EXPECT_EQ(ccBack->complaints, cc.complaints);
    EXPECT_EQ(ccBack->score, 4);
    EXPECT_EQ(ccBack->updatedAt, kT0.addSecs(1));
    auto dxBack = decodeAs<DiagnosisGroup>(dxBytes.bytes());
    EXPECT_EQ(dxBack->codes, (QStringList{"E11", "I10"}));
    auto ixBack = decodeAs<InvestigationGroup>(ixBytes.bytes());
    EXPECT_EQ(ixBack->loincCodes, QStringList{"2093-3"});
    EXPECT_EQ(ixBack->codeAt(0), QStringLiteral("2093-3"));
    EXPECT_EQ(ixBack->codeAt(1), QStringLiteral(""));
    EXPECT_FALSE(ixBack->codeAt(1).isNull());
}

TEST(ClinicalGroupAdapters, MissingCodesAndTimesTakeTheirDefaults)
{
    const QDateTime before = QDateTime::currentDateTime();

    Bytes dx;
    dx.u8(32 + 32).u8(4).field(0).text("d").field(1).text("D").field(2).textList({"A", "B", "C"});
    dx.field(4).integer(0);
    auto d = decodeAs<DiagnosisGroup>(dx.bytes());
    EXPECT_EQ(d->codes, (QStringList{"", "", ""}));
    EXPECT_GE(d->createdAt, before);
    EXPECT_GE(d->updatedAt, before);

    Bytes ix;
    ix.u8(33 + 32).u8(4).field(0).text("i").field(1).text("I").field(2).textList({"CBC", "ESR"});
    ix.field(4).integer(1);
    auto i = decodeAs<InvestigationGroup>(ix.bytes());
    EXPECT_EQ(i->loincCodes, (QStringList{"", ""}));
    EXPECT_GE(i->createdAt, before);

    Bytes cc;
    cc.u8(31 + 32).u8(4).field(0).text("c").field(1).text("C").field(2).textList({}).field(3).integer(2);
    auto c = decodeAs<ChiefComplaintGroup>(cc.bytes());
    EXPECT_GE(c->createdAt, before);
    EXPECT_GE(c->updatedAt, before);

    // Built without score and codes.
    InvestigationGroup fresh("1", "Fresh", {"CBC", "RBS", "Urine R/E"});
    EXPECT_EQ(fresh.score, 0);
    EXPECT_EQ(fresh.loincCodes, (QStringList{"", "", ""}));
}

TEST(ClinicalGroupAdapters, RequiredFieldsAndShortFrames)
{
    struct Case
    {
        const char *name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    {
        Bytes b;  // no score
        b.u8(31 + 32).u8(3).field(0).text("c").field(1).text("C").field(2).textList({"Fever"});
        cases.push_back({"chief complaint without score", b});
    }
    {
        Bytes b;  // name list of the wrong kind
        b.u8(32 + 32).u8(4).field(0).text("d").field(1).text("D").field(2).text("Fever").field(4).integer(0);
        cases.push_back({"diagnoses as a text", b});
    }
    {
        Bytes b;  // investigation groups need their score in a stored record too
        b.u8(33 + 32).u8(3).field(0).text("i").field(1).text("I").field(2).textList({"CBC"});
        cases.push_back({"investigation without score", b});
    }
    {
        Bytes b;  // id as a number
        b.u8(33 + 32).u8(4).field(0).integer(5).field(1).text("I").field(2).textList({}).field(4).integer(0);
        cases.push_back({"numeric id", b});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(test::decode(registry(), c.bytes.bytes()), hoardex::HoardexTypeError);
    }

    // Seven fields announced, six pairs present.
    Bytes shortFrame;
    shortFrame.u8(32 + 32).u8(7).field(0).text("d").field(1).text("D").field(2).textList({});
    shortFrame.field(3).textList({}).field(4).integer(0).field(5).dateTime(kT0);
    try {
        test::decode(registry(), shortFrame.bytes());
        FAIL() << "expected a range error";
    } catch (const hoardex::HoardexRangeError &e) {
        EXPECT_STREQ(e.what(), "Not enough bytes available.");
    }
}

TEST(ClinicalGroups, CopyWithKeepsIdentityAndRenewsUpdatedAt)
{
    ChiefComplaintGroup cc("g1", "Fever set", {"Fever"}, 3, kT0, kT0);
    const QDateTime before = QDateTime::currentDateTime();
    auto same = cc.copyWith(cc.complaints, cc.name, cc.score);
    EXPECT_EQ(same->id, cc.id);
    EXPECT_EQ(same->createdAt, kT0);
    EXPECT_GE(same->updatedAt, before);
    EXPECT_EQ(cc.updatedAt, kT0);

    InvestigationGroup ix("i", "Lipids", {"Cholesterol"}, std::nullopt, 5, kT0, kT0);
    auto changed = ix.copyWith({"Cholesterol", "TG"}, {"2093-3"}, "Lipid profile");
    EXPECT_EQ(changed->id, QStringLiteral("i"));
    EXPECT_EQ(changed->score, 5);
    EXPECT_EQ(changed->createdAt, kT0);
    EXPECT_GE(changed->updatedAt, before);
    EXPECT_EQ(changed->name, QStringLiteral("Lipid profile"));
    EXPECT_EQ(changed->codeAt(1), QStringLiteral(""));
    EXPECT_EQ(ix.investigations, QStringList{"Cholesterol"});
}

TEST(ClinicalGroups, StoredGroupsSurviveReopeningTheirBoxes)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerAll(engine);

    auto dxBox = test::run(engine.openBox<DiagnosisGroup>(QStringLiteral("diagnosis_groups")));
    auto dx = std::make_shared<DiagnosisGroup>("1", "Cardiac", QStringList{"IHD", "HTN"}, 0,
                                               QStringList{"I25"}, kT0, kT0);
    test::run(dxBox->put(dx->id, dx));
    // A group read from its box writes itself back under its key.
    dx->score += 1;
    test::run(dx->save());
    test::run(dxBox->close());

    dxBox = test::run(engine.openBox<DiagnosisGroup>(QStringLiteral("diagnosis_groups")));
    auto back = dxBox->get(QStringLiteral("1"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->score, 1);
    EXPECT_EQ(back->diagnoses, (QStringList{"IHD", "HTN"}));
    EXPECT_EQ(back->codes, QStringList{"I25"});
    EXPECT_EQ(back->codeAt(1), QStringLiteral(""));
    EXPECT_EQ(back->createdAt, kT0);
    test::run(dxBox->close());

    auto ccBox = test::run(engine.openBox<ChiefComplaintGroup>(QStringLiteral("chief_complaint_groups")));
    test::run(ccBox->put(QStringLiteral("g"), std::make_shared<ChiefComplaintGroup>("g", "G", QStringList{"জ্বর"}, 2)));
    test::run(ccBox->close());
    ccBox = test::run(engine.openBox<ChiefComplaintGroup>(QStringLiteral("chief_complaint_groups")));
    EXPECT_EQ(ccBox->get(QStringLiteral("g"))->complaints, QStringList{"জ্বর"});
    test::run(ccBox->close());
}

TEST(ClinicalAdapters, RegisteredOnceAndClearOfEveryOtherTypeId)
{
    hoardex::HoardexImpl engine;
    // The other record families first: none of their ids may be taken by a clinical record.
    registerInvestigationAdapters(engine);
    registerMealPlanAdapters(engine);
    EXPECT_EQ(registerClinicalAdapters(engine),
              (QList<int>{11, 25, 26, 31, 32, 33, 60, 68, 71, 74, 79, 88, 103}));
    EXPECT_TRUE(registerClinicalAdapters(engine).isEmpty());
    EXPECT_FALSE(engine.isAdapterRegistered(67));  // the context service registers it
    EXPECT_TRUE(registerAdapterOnce<ClinicalContextSnapshotAdapter>(engine));
}
