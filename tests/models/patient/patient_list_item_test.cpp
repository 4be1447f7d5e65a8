#include "models/patient/patient_list_item.h"
#include "models/patient/saved_patient.h"
#include "models/sync/record_bytes.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using hoardex::HoardexValue;
using orvanta::test::Bytes;

namespace {

// Sorted and joined, so a failure prints which keys differ.
std::string keySet(const QJsonObject &o)
{
    return o.keys().join(QLatin1Char(',')).toStdString();
}

std::string keySet(QStringList keys)
{
    keys.sort();
    return keys.join(QLatin1Char(',')).toStdString();
}

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerAdapterOnce<PatientListItemAdapter>(engine);
    return engine;
}

const QDateTime kCreated = QDateTime::fromMSecsSinceEpoch(1714550400000);

} // namespace

TEST(PatientListItem, BuiltFromPatient)
{
    SavedPatient p(QStringLiteral("42"), QStringLiteral("Abc"), kCreated, true);
    p.patientId = QStringLiteral("P0000123");
    EXPECT_EQ(PatientListItem::fromSavedPatient(p, std::nullopt, std::nullopt)->sortKey,
              kCreated.toMSecsSinceEpoch());
    p.updatedAt = kCreated.addDays(1);
    EXPECT_EQ(PatientListItem::fromSavedPatient(p, std::nullopt, std::nullopt)->sortKey,
              p.updatedAt->toMSecsSinceEpoch());
    p.lastVisit = kCreated.addDays(2);
    auto row = PatientListItem::fromSavedPatient(p, QStringList{QStringLiteral("DM")}, kCreated.addDays(9));
    EXPECT_EQ(row->sortKey, p.lastVisit->toMSecsSinceEpoch());
    EXPECT_EQ(row->searchBlob, QStringLiteral("abc\n\np0000123\n42"));
    EXPECT_EQ(row->diagTokens, QStringList{QStringLiteral("DM")});
    EXPECT_EQ(row->nextFollowUp(), kCreated.addDays(9));

    p.formerTempIds = QStringList{QStringLiteral("TMP-010101")};
    EXPECT_TRUE(PatientListItem::fromSavedPatient(p, std::nullopt, std::nullopt)->searchBlob.endsWith(
        QStringLiteral("\n42\ntmp-010101")));

    p.patientId.reset();
    auto noDisplay = PatientListItem::fromSavedPatient(p, std::nullopt, std::nullopt);
    EXPECT_EQ(noDisplay->displayId, QStringLiteral(""));
    const QJsonObject map = noDisplay->toRowMap();
    EXPECT_FALSE(map.contains(QStringLiteral("patient_id")));
    EXPECT_FALSE(map.contains(QStringLiteral("display_id")));
    EXPECT_FALSE(noDisplay->nextFollowUp());
}

TEST(PatientListItem, RowMapKeys)
{
    SavedPatient p(QStringLiteral("42"), QStringLiteral("Abc"), kCreated, true);
    p.patientId = QStringLiteral("P0000123");
    const QJsonObject map = PatientListItem::fromSavedPatient(p, std::nullopt, std::nullopt)->toRowMap();
    const QStringList keys{"id", "internal_patient_id", "patient_id", "display_id", "name", "phone", "age",
                           "age_years", "age_months", "age_days", "gender", "blood_group", "address", "last_visit",
                           "created_at", "updated_at", "date_of_birth", "_search_blob", "_diag_tokens", "_sort_key"};
    EXPECT_EQ(keySet(map), keySet(keys));
    EXPECT_EQ(map.value(QStringLiteral("created_at")).toString(),
              kCreated.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    EXPECT_TRUE(map.value(QStringLiteral("last_visit")).isNull());
}

TEST(PatientListItemAdapter, RoundTripAndFieldNumbering)
{
    SavedPatient p(QStringLiteral("42"), QStringLiteral("Abc"), kCreated, true);
    p.patientId = QStringLiteral("P0000123");
    p.phone = QStringLiteral("017");
    p.gender = QStringLiteral("F");
    p.bloodGroup = QStringLiteral("O+");
    p.address = QStringLiteral("X");
    p.age = QStringLiteral("3y");
    p.ageYears = 3;
    p.ageMonths = 1;
    p.ageDays = 2;
    p.dateOfBirth = kCreated.addYears(-3);
    p.lastVisit = kCreated.addDays(1);
    p.updatedAt = kCreated.addDays(2);
    auto row = PatientListItem::fromSavedPatient(p, QStringList{QStringLiteral("a"), QStringLiteral("b")},
                                                 kCreated.addDays(5));
    auto back = test::decode(registry(), test::encode(registry(), HoardexValue(row))).as<PatientListItem>();
    EXPECT_EQ(back->toRowMap(), row->toRowMap());
    EXPECT_EQ(back->nextFollowUpMs, row->nextFollowUpMs);

    // Only the id: defaults for 1, 2, 13, 15, 17, 18.
    Bytes onlyId;
    onlyId.u8(89 + 32).u8(1).field(0).text("42");
    auto bare = test::decode(registry(), onlyId.bytes()).as<PatientListItem>();
    EXPECT_EQ(bare->searchBlob, QStringLiteral(""));
    EXPECT_TRUE(bare->diagTokens.isEmpty());
    EXPECT_EQ(bare->createdAtMs, 0);
    EXPECT_EQ(bare->toRowMap().value(QStringLiteral("created_at")).toString(),
              QDateTime::fromMSecsSinceEpoch(0).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));

    Bytes noId;
    noId.u8(121).u8(1).field(2).text("Abc");
    EXPECT_THROW(test::decode(registry(), noId.bytes()), hoardex::HoardexTypeError);

    // Writer: the defaulted fields are never written as null.
    auto minimal = std::make_shared<PatientListItem>(QStringLiteral("7"));
    Bytes expected;
    expected.u8(121).u8(19).field(0).text("7").field(1).text("").field(2).text("");
    for (int i = 3; i <= 12; ++i)
        expected.field(i).null();
    expected.field(13).integer(0).field(14).null().field(15).integer(0).field(16).null();
    expected.field(17).text("").field(18).textList({});
    EXPECT_EQ(test::encode(registry(), HoardexValue(minimal)).toHex(' ').toStdString(), expected.bytes().toHex(' ').toStdString());
}
