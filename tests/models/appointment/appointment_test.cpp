#include "models/appointment/appointment.h"
#include "models/appointment/saved_appointment.h"
#include "models/appointment/saved_appointment_stats.h"
#include "models/json_error.h"
#include "models/sync/record_bytes.h"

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

QJsonObject base()
{
    return QJsonDocument::fromJson(R"({"id": 5, "serial_number": 3, "appointment_date": "2024-05-01",
        "appointment_time": "10:30", "patient_name": "Rahim", "phone": "017", "patient_type": "New",
        "gender": "Male", "age": 40, "status": "Scheduled", "payment_status": "Paid", "payment_amount": 500,
        "location": "Room 2", "patient_id": 77, "patient_pid": "P0000077", "has_patient_record": true,
        "created_at": "2024-05-01T08:00:00.000Z", "updated_at": "2024-05-01T09:00:00.000Z"})")
        .object();
}

QJsonObject with(QJsonObject json, const char *key, const QJsonValue &value)
{
    json.insert(QLatin1String(key), value);
    return json;
}

QJsonObject vitalsExamination()
{
    return QJsonDocument::fromJson(R"({"primary_vitals": {"pulse": "88"},
        "blood_pressure": [{"systolic": 130, "diastolic": "85", "position": "Sitting", "arm": "Left"}],
        "anthropometrics": {"height": {"value": 5, "unit": "ft"}, "weight": {"value": "154", "unit": "lbs"}}})")
        .object();
}

hoardex::HoardexImpl &registry()
{
    static hoardex::HoardexImpl engine;
    registerAdapterOnce<SavedAppointmentAdapter>(engine);
    registerAdapterOnce<SavedAppointmentStatsAdapter>(engine);
    return engine;
}

} // namespace

TEST(AppointmentJson, NumbersAreReadLeniently)
{
    struct Case { QJsonValue value; qint64 serial; };
    const Case cases[] = {{QStringLiteral("7"), 7}, {7.9, 7}, {QStringLiteral(" 7.9 "), 7},
                          {QStringLiteral("abc"), 0}, {QJsonValue(QJsonValue::Undefined), 0}, {true, 0},
                          {-3.7, -3}, {QStringLiteral("NaN"), 0}};
    for (const Case &c : cases) {
        QJsonObject json = base();
        json.remove(QStringLiteral("serial_number"));
        if (!c.value.isUndefined())
            json.insert(QStringLiteral("serial_number"), c.value);
        EXPECT_EQ(Appointment::fromJson(json).serialNumber, c.serial) << c.value.toVariant().toString().toStdString();
    }
}

// Unreadable vitals and ids are absent, never a made-up 0 that looks like a measurement.
TEST(AppointmentJson, UnreadableVitalsAndIdsAreAbsent)
{
    QJsonObject json = base();
    json.remove(QStringLiteral("patient_id"));
    EXPECT_FALSE(Appointment::fromJson(json).patientId);
    EXPECT_FALSE(Appointment::fromJson(with(base(), "patient_id", QJsonValue::Null)).patientId);
    EXPECT_FALSE(Appointment::fromJson(with(base(), "patient_id", QStringLiteral("P77"))).patientId);
    EXPECT_EQ(Appointment::fromJson(base()).patientId, 77);

    const Appointment noisy = Appointment::fromJson(with(with(base(), "pulse", QStringLiteral("n/a")),
                                                         "blood_pressure_systolic", QStringLiteral("high")));
    EXPECT_FALSE(noisy.pulse);
    EXPECT_FALSE(noisy.bloodPressureSystolic);
    EXPECT_FALSE(Appointment::fromJson(with(base(), "height", QStringLiteral("tall"))).height);

    // An unreadable own value leaves room for the examination's reading.
    QJsonObject both = with(base(), "pulse", QStringLiteral("n/a"));
    both.insert(QStringLiteral("vitals_examination"), vitalsExamination());
    EXPECT_EQ(Appointment::fromJson(both).pulse, 88);
}

TEST(AppointmentJson, VitalsExaminationFillsOnlyMissingFlatVitals)
{
    QJsonObject json = with(base(), "vitals_examination", vitalsExamination());
    json.insert(QStringLiteral("height"), 160);
    const Appointment a = Appointment::fromJson(json);
    EXPECT_EQ(a.height, 160.0);
    EXPECT_NEAR(*a.weight, 154 * 0.453592, 1e-9);
    EXPECT_EQ(a.pulse, 88);
    EXPECT_EQ(a.bloodPressureSystolic, 130);
    EXPECT_EQ(a.bloodPressureDiastolic, 85);
    EXPECT_EQ(a.bpPosition, QStringLiteral("Sitting"));
    EXPECT_EQ(a.bpArm, QStringLiteral("Left"));

    json.remove(QStringLiteral("height"));
    EXPECT_NEAR(*Appointment::fromJson(json).height, 152.4, 1e-9);
}

TEST(AppointmentJson, FlagsComplaintsAndFailures)
{
    const std::pair<QJsonValue, bool> emergencies[] = {{1, true}, {QStringLiteral("1"), true}, {true, true},
                                                       {QStringLiteral("true"), false}, {0, false}};
    for (const auto &[value, expected] : emergencies)
        EXPECT_EQ(Appointment::fromJson(with(base(), "is_emergency", value)).isEmergency, expected);

    const Appointment a = Appointment::fromJson(
        with(base(), "chief_complaint", QJsonArray{QStringLiteral(" fever "), QStringLiteral("fever"), 5,
                                                   QJsonValue::Null, QStringLiteral(" ")}));
    ASSERT_TRUE(a.chiefComplaint);
    EXPECT_EQ(toRawValues(*a.chiefComplaint), (QStringList{QStringLiteral("fever"), QStringLiteral("5")}));
    EXPECT_FALSE(Appointment::fromJson(with(base(), "chief_complaint", QJsonArray{QStringLiteral(" ")})).chiefComplaint);

    QJsonObject noUpdated = base();
    noUpdated.remove(QStringLiteral("updated_at"));
    EXPECT_THROW(Appointment::fromJson(noUpdated), FormatError);
    EXPECT_THROW(Appointment::fromJson(with(base(), "created_at", QStringLiteral("yesterday"))), FormatError);
    EXPECT_THROW(Appointment::fromJson(with(base(), "status", 3)), FormatError);
    EXPECT_THROW(Appointment::fromJson(with(base(), "has_patient_record", 1)), FormatError);
    EXPECT_THROW(Appointment::fromJson(with(base(), "patient_info", QStringLiteral("x"))), FormatError);
    EXPECT_THROW(Appointment::fromJson(with(base(), "patient_info", QJsonObject{{"id", QStringLiteral("9")}})),
                 FormatError);

    const Appointment withInfo = Appointment::fromJson(
        with(base(), "patient_info", QJsonObject{{"id", 9}, {"name", "R"}, {"address", "Dhaka"}}));
    ASSERT_TRUE(withInfo.patientInfo);
    EXPECT_EQ(withInfo.patientInfo->id, 9);
    EXPECT_EQ(withInfo.patientInfo->address, QStringLiteral("Dhaka"));
    EXPECT_EQ(withInfo.patientInfo->phone, QStringLiteral(""));
}

TEST(AppointmentJson, ToJsonKeysAndRoundTrip)
{
    QJsonObject json = with(base(), "vitals_examination", vitalsExamination());
    json.insert(QStringLiteral("chief_complaint"), QJsonArray{QStringLiteral("fever")});
    json.insert(QStringLiteral("emergency_label"), QStringLiteral("Red"));
    const Appointment a = Appointment::fromJson(json);
    const QJsonObject out = a.toJson();
    const QStringList keys{"id", "serial_number", "appointment_date", "appointment_time", "patient_name", "phone",
                           "patient_type", "gender", "age", "status", "payment_status", "payment_amount", "location",
                           "created_at", "updated_at", "height", "weight", "blood_pressure_systolic",
                           "blood_pressure_diastolic", "bp_position", "bp_arm", "pulse", "vitals_examination",
                           "chief_complaint", "is_emergency", "emergency_label"};
    EXPECT_EQ(keySet(out), keySet(keys));
    EXPECT_EQ(Appointment::fromJson(out).toJson(), out);

    const QJsonObject plain = Appointment::fromJson(base()).toJson();
    EXPECT_FALSE(plain.contains(QStringLiteral("chief_complaint")));
    EXPECT_TRUE(plain.contains(QStringLiteral("is_emergency")));
    EXPECT_TRUE(plain.value(QStringLiteral("pulse")).isNull());
}

TEST(SavedAppointment, FromAndBackToAppointment)
{
    QJsonObject json = with(base(), "vitals_examination", vitalsExamination());
    json.insert(QStringLiteral("chief_complaint"), QJsonArray{QStringLiteral("fever"), QStringLiteral("cough")});
    json.insert(QStringLiteral("is_emergency"), true);
    json.insert(QStringLiteral("patient_info"), QJsonObject{{"id", 9}});
    const Appointment a = Appointment::fromJson(json);
    auto saved = SavedAppointment::fromAppointment(a);
    EXPECT_FALSE(saved->pendingSync);
    EXPECT_LE(qAbs(saved->cachedAt.secsTo(QDateTime::currentDateTime())), 5);

    const Appointment b = saved->toAppointment();
    EXPECT_EQ(b.id, a.id);
    EXPECT_EQ(b.serialNumber, a.serialNumber);
    EXPECT_EQ(b.appointmentDate, a.appointmentDate);
    EXPECT_EQ(b.patientName, a.patientName);
    EXPECT_EQ(b.location, a.location);
    EXPECT_EQ(b.patientId, a.patientId);
    EXPECT_EQ(b.patientPid, a.patientPid);
    EXPECT_EQ(b.hasPatientRecord, a.hasPatientRecord);
    EXPECT_EQ(b.createdAt, a.createdAt);
    EXPECT_EQ(b.updatedAt, a.updatedAt);
    EXPECT_EQ(b.vitalsExamination, a.vitalsExamination);
    EXPECT_EQ(toRawValues(*b.chiefComplaint), toRawValues(*a.chiefComplaint));
    EXPECT_EQ(b.pulse, 88);  // from the stored examination
    EXPECT_FALSE(b.isEmergency);
    EXPECT_FALSE(b.patientInfo);

    saved->chiefComplaintJson = QStringLiteral("[]");
    EXPECT_FALSE(saved->toAppointment().chiefComplaint);
    saved->chiefComplaintJson = QStringLiteral("[\"fev");
    saved->vitalsExaminationJson = QStringLiteral("{broken");
    const Appointment damaged = saved->toAppointment();
    EXPECT_FALSE(damaged.chiefComplaint);
    EXPECT_FALSE(damaged.vitalsExamination);
}

TEST(SavedAppointmentAdapter, RoundTripAndFieldNumbering)
{
    test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerAdapterOnce<SavedAppointmentAdapter>(engine);
    QJsonObject json = with(base(), "vitals_examination", vitalsExamination());
    json.insert(QStringLiteral("chief_complaint"), QJsonArray{QStringLiteral("fever")});
    auto saved = SavedAppointment::fromAppointment(Appointment::fromJson(json));
    saved->pendingSync = true;
    {
        auto box = test::run(engine.openBox<SavedAppointment>(QStringLiteral("appointments")));
        test::run(box->put(saved->id, saved));
        test::run(box->close());
    }
    auto box = test::run(engine.openBox<SavedAppointment>(QStringLiteral("appointments")));
    auto back = box->get(5);
    ASSERT_TRUE(back);
    EXPECT_EQ(test::encode(registry(), HoardexValue(back)).toHex(' ').toStdString(),
              test::encode(registry(), HoardexValue(saved)).toHex(' ').toStdString());
    EXPECT_TRUE(back->pendingSync);
    EXPECT_EQ(back->vitalsExaminationJson, saved->vitalsExaminationJson);

    const QDateTime t = QDateTime::fromMSecsSinceEpoch(1714550400000, Qt::UTC);
    auto s = std::make_shared<SavedAppointment>();
    s->id = 5;
    s->serialNumber = 3;
    s->appointmentDate = QStringLiteral("d");
    s->age = 40;
    s->paymentAmount = 500;
    s->patientId = 77;
    s->createdAt = t;
    s->updatedAt = t;
    s->cachedAt = t;
    auto bytes = [&t](bool withPending) {
        Bytes b;
        b.u8(34).u8(withPending ? 22 : 21).field(0).integer(5).field(1).integer(3).field(2).text("d");
        for (int i = 3; i <= 7; ++i)
            b.field(i).text("");
        b.field(8).integer(40).field(9).text("").field(10).text("").field(11).integer(500);
        b.field(12).null().field(13).integer(77).field(14).null().field(15).boolean(false);
        b.field(16).dateTime(t).field(17).dateTime(t).field(18).dateTime(t);
        if (withPending)
            b.field(19).boolean(false);
        b.field(20).null().field(21).null();
        return b.bytes();
    };
    EXPECT_EQ(test::encode(registry(), HoardexValue(s)).toHex(' ').toStdString(), bytes(true).toHex(' ').toStdString());
    EXPECT_THROW(test::decode(registry(), bytes(false)), hoardex::HoardexTypeError);
}

TEST(SavedAppointmentStats, StatsRoundTripAndFieldNumbering)
{
    const AppointmentStats stats{10, 3, 5, 2};
    auto saved = SavedAppointmentStats::fromStats(stats);
    EXPECT_EQ(saved->toStats(), stats);

    const QDateTime t = QDateTime::fromMSecsSinceEpoch(1714550400000, Qt::UTC);
    saved->cachedAt = t;
    Bytes b;
    b.u8(35).u8(5).field(0).integer(10).field(1).integer(3).field(2).integer(5).field(3).integer(2);
    b.field(4).dateTime(t);
    EXPECT_EQ(test::encode(registry(), HoardexValue(saved)).toHex(' ').toStdString(), b.bytes().toHex(' ').toStdString());
    auto back = test::decode(registry(), b.bytes()).as<SavedAppointmentStats>();
    EXPECT_EQ(back->toStats(), stats);
    EXPECT_EQ(back->cachedAt, t);
}
