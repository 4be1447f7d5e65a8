#include "models/patient/saved_patient.h"
#include "models/json_error.h"
#include "models/sync/record_bytes.h"
#include "utils/patient_id.h"

#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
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

QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerAdapterOnce<SavedPatientAdapter>(engine);
    return engine;
}

const QDateTime kCreated = QDateTime::fromMSecsSinceEpoch(1714550400000, Qt::UTC);

std::shared_ptr<SavedPatient> fullPatient()
{
    auto p = std::make_shared<SavedPatient>(QStringLiteral("17"), QStringLiteral("Rahim"), kCreated, false);
    p->phone = QStringLiteral("0171");
    p->age = QStringLiteral("40y 2m 1d");
    p->gender = QStringLiteral("Male");
    p->bloodGroup = QStringLiteral("B+");
    p->address = QStringLiteral("Dhaka");
    p->lastVisit = kCreated.addDays(3);
    p->updatedAt = kCreated.addDays(2);
    p->height = 172.5;
    p->weight = 70.0;
    p->email = QStringLiteral("r@x.org");
    p->nationalId = QStringLiteral("NID1");
    p->ageYears = 40;
    p->ageMonths = 2;
    p->ageDays = 1;
    p->activityLevel = QStringLiteral("Sedentary");
    p->bmr = 1600.5;
    p->patientId = QStringLiteral("P1234567");
    p->knownAllergies = QStringList{QStringLiteral("Penicillin")};
    p->chronicConditions = QStringList{QStringLiteral("DM"), QStringLiteral("HTN")};
    p->dateOfBirth = QDateTime(QDate(1984, 3, 1), QTime(0, 0), Qt::UTC);
    p->bloodPressureSystolic = 120;
    p->bloodPressureDiastolic = 80;
    p->pulse = 72;
    p->occupation = QStringLiteral("Teacher");
    p->referredBy = QStringLiteral("Dr. K");
    p->formerTempIds = QStringList{QStringLiteral("TMP-010101")};
    return p;
}

void expectSame(const SavedPatient &a, const SavedPatient &b)
{
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.phone, b.phone);
    EXPECT_EQ(a.age, b.age);
    EXPECT_EQ(a.gender, b.gender);
    EXPECT_EQ(a.bloodGroup, b.bloodGroup);
    EXPECT_EQ(a.address, b.address);
    EXPECT_EQ(a.lastVisit, b.lastVisit);
    EXPECT_EQ(a.createdAt, b.createdAt);
    EXPECT_EQ(a.updatedAt, b.updatedAt);
    EXPECT_EQ(a.isSynced, b.isSynced);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.weight, b.weight);
    EXPECT_EQ(a.email, b.email);
    EXPECT_EQ(a.nationalId, b.nationalId);
    EXPECT_EQ(a.ageYears, b.ageYears);
    EXPECT_EQ(a.ageMonths, b.ageMonths);
    EXPECT_EQ(a.ageDays, b.ageDays);
    EXPECT_EQ(a.activityLevel, b.activityLevel);
    EXPECT_EQ(a.bmr, b.bmr);
    EXPECT_EQ(a.patientId, b.patientId);
    EXPECT_EQ(a.knownAllergies, b.knownAllergies);
    EXPECT_EQ(a.chronicConditions, b.chronicConditions);
    EXPECT_EQ(a.dateOfBirth, b.dateOfBirth);
    EXPECT_EQ(a.bloodPressureSystolic, b.bloodPressureSystolic);
    EXPECT_EQ(a.bloodPressureDiastolic, b.bloodPressureDiastolic);
    EXPECT_EQ(a.pulse, b.pulse);
    EXPECT_EQ(a.occupation, b.occupation);
    EXPECT_EQ(a.referredBy, b.referredBy);
    EXPECT_EQ(a.formerTempIds, b.formerTempIds);
}

} // namespace

TEST(SavedPatientAdapter, RoundTripsEveryFieldThroughABox)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerAdapterOnce<SavedPatientAdapter>(engine);
    auto p = fullPatient();
    {
        auto box = test::run(engine.openBox<SavedPatient>(QStringLiteral("patients")));
        test::run(box->put(p->id, p));
        test::run(box->close());
    }
    auto box = test::run(engine.openBox<SavedPatient>(QStringLiteral("patients")));
    auto back = box->get(QStringLiteral("17"));
    ASSERT_TRUE(back);
    expectSame(*back, *p);

    // A record with only its required fields comes back with every optional one absent.
    auto bare = std::make_shared<SavedPatient>(QStringLiteral("x"), QStringLiteral(""), kCreated, true);
    auto bareBack = test::decode(registry(), test::encode(registry(), HoardexValue(bare))).as<SavedPatient>();
    expectSame(*bareBack, *bare);
}

TEST(SavedPatientAdapter, FieldNumberingOfTheStoredRecord)
{
    auto p = std::make_shared<SavedPatient>(QStringLiteral("T"), QStringLiteral("N"), kCreated, true);
    p->height = 160.0;
    p->ageYears = 5;
    p->knownAllergies = QStringList{QStringLiteral("A")};
    p->pulse = 90;
    Bytes b;
    b.u8(10 + 32).u8(30);
    b.field(0).text("T").field(1).text("N");
    for (int i = 2; i <= 7; ++i)
        b.field(i).null();
    b.field(8).dateTime(kCreated).field(9).null().field(10).boolean(true).field(11).number(160.0);
    for (int i = 12; i <= 14; ++i)
        b.field(i).null();
    b.field(15).integer(5);
    for (int i = 16; i <= 20; ++i)
        b.field(i).null();
    b.field(21).textList({QStringLiteral("A")});
    for (int i = 22; i <= 25; ++i)
        b.field(i).null();
    b.field(26).integer(90);
    for (int i = 27; i <= 29; ++i)
        b.field(i).null();
    EXPECT_EQ(test::encode(registry(), HoardexValue(p)).toHex(' ').toStdString(), b.bytes().toHex(' ').toStdString());
    expectSame(*test::decode(registry(), b.bytes()).as<SavedPatient>(), *p);
}

TEST(SavedPatientAdapter, MissingRequiredIndexFails)
{
    Bytes b;  // no index 10 (isSynced)
    b.u8(42).u8(3).field(0).text("T").field(1).text("N").field(8).dateTime(kCreated);
    EXPECT_THROW(test::decode(registry(), b.bytes()), hoardex::HoardexTypeError);
}

TEST(SavedPatientJson, ReadsBackendMapsLeniently)
{
    auto p = SavedPatient::fromJson(obj(R"({"internal_patient_id": 17, "display_id": "P1234567", "name": "A",
        "age_years": "35", "height": "172.5", "weight": 70, "bmr": "abc",
        "known_allergies": ["Sulfa", 5], "updated_at": "2024-05-01T10:00:00Z", "created_at": "garbage",
        "date_of_birth": "not a date", "referredBy": "Dr. K"})"));
    EXPECT_EQ(p->id, QStringLiteral("17"));
    EXPECT_EQ(p->patientId, QStringLiteral("P1234567"));
    EXPECT_EQ(p->ageYears, 35);
    EXPECT_EQ(p->height, 172.5);
    EXPECT_EQ(p->weight, 70.0);
    EXPECT_FALSE(p->bmr);
    EXPECT_EQ(p->knownAllergies, (QStringList{QStringLiteral("Sulfa"), QStringLiteral("5")}));
    const QDateTime updated = QDateTime::fromString(QStringLiteral("2024-05-01T10:00:00Z"), Qt::ISODate);
    EXPECT_EQ(p->lastVisit, updated);
    EXPECT_EQ(p->updatedAt, updated);
    EXPECT_LE(qAbs(p->createdAt.secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_FALSE(p->dateOfBirth);
    EXPECT_EQ(p->referredBy, QStringLiteral("Dr. K"));
    EXPECT_TRUE(p->isSynced);

    EXPECT_EQ(SavedPatient::fromJson(obj(R"({"name": "B"})"))->id, QStringLiteral(""));
    EXPECT_FALSE(SavedPatient::fromJson(obj(R"({"age_years": "35.0"})"))->ageYears);

    auto bare = SavedPatient::fromJson(obj(R"({"age": 40})"));
    EXPECT_EQ(bare->ageYears, 40);
    auto words = SavedPatient::fromJson(obj(R"({"age": "40 years"})"));
    EXPECT_FALSE(words->ageYears);
    EXPECT_EQ(words->age, QStringLiteral("40y"));

    // An unreadable last visit does not fall back to the update time.
    EXPECT_FALSE(SavedPatient::fromJson(obj(R"({"last_visit": "x", "updated_at": "2024-05-01"})"))->lastVisit);
}

TEST(SavedPatientJson, WrongKindsFail)
{
    EXPECT_THROW(SavedPatient::fromJson(obj(R"({"name": 5})")), FormatError);
    EXPECT_THROW(SavedPatient::fromJson(obj(R"({"name": "A", "known_allergies": "Sulfa"})")), FormatError);
    EXPECT_THROW(SavedPatient::fromJson(obj(R"({"name": "A", "chronic_conditions": {}})")), FormatError);
}

TEST(SavedPatientJson, MapsKeepTheirKeysAndRoundTrip)
{
    auto p = fullPatient();
    const QJsonObject map = p->toMap();
    const QStringList mapKeys{"patient_id", "id", "internal_patient_id", "display_id", "name", "phone", "age",
                              "age_years", "age_months", "age_days", "gender", "blood_group", "address", "height",
                              "weight", "email", "national_id", "activity_level", "bmr", "last_visit", "created_at",
                              "updated_at", "known_allergies", "chronic_conditions", "date_of_birth", "occupation",
                              "referred_by", "former_temp_ids"};
    EXPECT_EQ(keySet(map), keySet(mapKeys));

    // JSON -> record -> JSON: every key of the compact form survives with its value.
    const QJsonObject json = p->toJson();
    EXPECT_FALSE(json.contains(QStringLiteral("internal_patient_id")));
    EXPECT_FALSE(json.contains(QStringLiteral("former_temp_ids")));
    EXPECT_EQ(QJsonDocument(SavedPatient::fromJson(json)->toJson()).toJson().toStdString(), QJsonDocument(json).toJson().toStdString());
    EXPECT_EQ(SavedPatient::fromJson(map)->toMap().value(QStringLiteral("age_years")), map.value("age_years"));

    auto noDisplay = std::make_shared<SavedPatient>(QStringLiteral("9"), QStringLiteral("C"), kCreated, true);
    EXPECT_TRUE(noDisplay->toMap().value(QStringLiteral("patient_id")).isNull());
    EXPECT_TRUE(noDisplay->toMap().value(QStringLiteral("display_id")).isNull());
    EXPECT_TRUE(noDisplay->toMap().contains(QStringLiteral("phone")));
    EXPECT_EQ(noDisplay->toJson().value(QStringLiteral("patient_id")).toString(), QStringLiteral("9"));
    EXPECT_FALSE(noDisplay->toJson().contains(QStringLiteral("phone")));
    noDisplay->formerTempIds = QStringList();
    EXPECT_FALSE(noDisplay->toMap().contains(QStringLiteral("former_temp_ids")));
}

TEST(SavedPatientAge, YearsPaediatricAndDisplay)
{
    SavedPatient p(QStringLiteral("1"), QStringLiteral("A"), kCreated, true);
    p.dateOfBirth = QDateTime(QDate(2000, 3, 10), QTime(0, 0));
    EXPECT_EQ(p.currentAgeYearsAt(QDate(2025, 3, 9)), 24);
    EXPECT_EQ(p.currentAgeYearsAt(QDate(2025, 3, 10)), 25);
    p.dateOfBirth = QDateTime(QDate(2030, 1, 1), QTime(0, 0));
    EXPECT_EQ(p.currentAgeYearsAt(QDate(2025, 1, 1)), 0);
    p.dateOfBirth.reset();

    p.ageYears = 17;
    EXPECT_TRUE(p.isPediatric());
    p.ageYears = 18;
    EXPECT_FALSE(p.isPediatric());
    p.ageYears.reset();

    p.ageMonths = 5;
    EXPECT_EQ(p.displayAge(), QStringLiteral("5m"));
    EXPECT_EQ(p.currentAgeYears(), 0);
    p.ageMonths.reset();
    p.age = QStringLiteral("3 yrs");
    EXPECT_EQ(p.displayAge(), QStringLiteral("3y"));
    p.age = QStringLiteral("  adult  ");
    EXPECT_EQ(p.displayAge(), QStringLiteral("adult"));
    p.age.reset();
    EXPECT_EQ(p.displayAge(), QStringLiteral(""));
}

// An age known only as text is still an age, and an unknown age is not a newborn's.
TEST(SavedPatientAge, TextAgeIsUsedAndUnknownAgeIsNotZero)
{
    auto words = SavedPatient::fromJson(obj(R"({"name": "A", "age": "40 years"})"));
    EXPECT_EQ(words->currentAgeYears(), 40);
    EXPECT_FALSE(words->isPediatric());

    SavedPatient unknown(QStringLiteral("1"), QStringLiteral("A"), kCreated, true);
    EXPECT_FALSE(unknown.currentAgeYears());
    EXPECT_FALSE(unknown.isPediatric());
    unknown.age = QStringLiteral("adult");
    EXPECT_FALSE(unknown.currentAgeYears());
    unknown.age = QStringLiteral("2.5 years");
    EXPECT_EQ(unknown.currentAgeYears(), 2);
    EXPECT_TRUE(unknown.isPediatric());
}

TEST(SavedPatient, RememberFormerTempId)
{
    PatientId::setOfflinePrefix(QStringLiteral("TMP"));
    SavedPatient p(QStringLiteral("1"), QStringLiteral("A"), kCreated, true);
    p.rememberFormerTempId(QStringLiteral("P1234567"));
    EXPECT_FALSE(p.formerTempIds);
    p.rememberFormerTempId(QStringLiteral("  tmp-121501 "));
    EXPECT_EQ(p.formerTempIds, QStringList{QStringLiteral("tmp-121501")});

    p.formerTempIds = QStringList{QStringLiteral("TMP-121501")};
    p.rememberFormerTempId(QStringLiteral(" tmp-121501 "));
    EXPECT_EQ(p.formerTempIds, QStringList{QStringLiteral("TMP-121501")});
    p.rememberFormerTempId(QString());
    EXPECT_EQ(p.formerTempIds->size(), 1);
}
