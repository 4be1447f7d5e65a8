#pragma once
// A fresh record store per test: a local engine in a temporary folder behind the safe opener,
// a signed-in doctor, a fixed master key, a settable clock, and patient and prescription
// stores whose hooks record what they told the patient list, the version history and
// analytics.

#include "hoardex/hoardex.h"
#include "models/patient/saved_patient.h"
#include "models/prescription/saved_prescription.h"
#include "services/database/appointment_database_service.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"
#include "services/database/store_deps.h"
#include "services/medicine/medicine_advice_service.h"
#include "services/prescription/doctor_box.h"
#include "services/prescription/prescription_template_service.h"
#include "services/session/doctor_session_holder.h"
#include "utils/parse_failure_logger.h"

#include "support/test_support.h"

#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>

namespace orvanta::test {

class StoreFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine.init(dir.path());
        ParseFailureLogger::resetForTesting();
        ParseFailureLogger::setDirectory(dir.path());
        doctor.begin(QStringLiteral("42"));
        buildStores();
    }

    void TearDown() override
    {
        _templates.reset();
        _advice.reset();
        _appointments.reset();
        _patients.reset();
        _prescriptions.reset();
        ParseFailureLogger::flushForTesting();
        ParseFailureLogger::setDirectory(QString());
        ParseFailureLogger::resetForTesting();
    }

    // What every store of the test is built with.
    StoreDeps storeDeps()
    {
        return StoreDeps{*opener, doctor, [this]() { return masterKey(); }, [this] { return now; }};
    }

    // New patient and prescription stores over the same engine, as after a restart.
    void buildStores()
    {
        _templates.reset();
        _advice.reset();
        _appointments.reset();
        _patients.reset();
        PrescriptionDatabaseService::Deps rx{storeDeps()};
        rx.writer = [this] { return writer; };
        rx.recordVersion = [this](QString id, QJsonObject snapshot, QString summary) {
            return recordVersion(id, snapshot, summary);
        };
        rx.clearVersionHistory = [this](QString id) { return noteCleared(id); };
        rx.prescriptionChanged
            = [this](QString internalId, QString patientId) { return noteChanged(internalId, patientId); };
        _prescriptions = std::make_unique<PrescriptionDatabaseService>(std::move(rx));
        PatientDatabaseService::Deps pd{storeDeps(), *_prescriptions};
        pd.listUpsert = [this](PatientDatabaseService::PatientPtr p) { return noteUpserts({p}); };
        pd.listUpsertMany = [this](QList<PatientDatabaseService::PatientPtr> ps) { return noteUpserts(ps); };
        pd.listRemove = [this](QString key) { return noteRemoval(key); };
        _patients = std::make_unique<PatientDatabaseService>(std::move(pd));
        _appointments = std::make_unique<AppointmentDatabaseService>(storeDeps());
        _advice = std::make_unique<MedicineAdviceService>(storeDeps());
        registerAdapterOnce<PrescriptionTemplateAdapter>(opener->engine());
        _templates = std::make_unique<PrescriptionTemplateService>(PrescriptionTemplateService::Deps{
            catalogueDoctorBox<PrescriptionTemplate>(*opener, QString::fromLatin1(box_names::kPrescriptionTemplates),
                                                     [this]() { return masterKey(); }),
            [this] { return doctor.userId(); }, [this] { return now; }});
    }

    PatientDatabaseService &patients() { return *_patients; }
    PrescriptionDatabaseService &prescriptions() { return *_prescriptions; }
    AppointmentDatabaseService &appointments() { return *_appointments; }
    MedicineAdviceService &advice() { return *_advice; }
    PrescriptionTemplateService &templates() { return *_templates; }

    TempDir dir;
    hoardex::HoardexImpl engine;
    // Made with the fixture so that members of derived fixtures can be built over it; a test
    // may put another one in its place (another computer's folder).
    std::unique_ptr<SafeHoardex> opener = std::make_unique<SafeHoardex>(SafeHoardex::Deps{engine, dir.path()});
    DoctorSessionHolder doctor;
    // The signed-in doctor as his prescriptions name him.
    DoctorIdentity writer{QStringLiteral("Dr. Karim"), QStringLiteral("A-1234")};
    QDateTime now{QDate(2026, 3, 14), QTime(9, 30)};
    // The stores' master key; tests may take it away or count its requests.
    std::function<QCoro::Task<QByteArray>()> masterKey
        = []() -> QCoro::Task<QByteArray> { co_return QByteArray(32, '\x5a'); };

    QStringList listUpserts;
    QStringList listRemovals;
    QStringList rxChanged;
    QStringList versions;
    QList<QJsonObject> snapshots;
    QStringList clearedHistories;

private:
    QCoro::Task<void> noteUpserts(QList<PatientDatabaseService::PatientPtr> ps)
    {
        for (const auto &p : ps)
            listUpserts.append(p->id);
        co_return;
    }
    QCoro::Task<void> noteRemoval(QString key)
    {
        listRemovals.append(key);
        co_return;
    }
    QCoro::Task<void> noteChanged(QString internalId, QString patientId)
    {
        rxChanged.append(internalId + QLatin1Char('|') + patientId);
        co_return;
    }
    QCoro::Task<void> recordVersion(QString id, QJsonObject snapshot, QString summary)
    {
        versions.append(id + QLatin1Char(':') + summary);
        snapshots.append(snapshot);
        co_return;
    }
    QCoro::Task<void> noteCleared(QString id)
    {
        clearedHistories.append(id);
        co_return;
    }

    std::unique_ptr<PrescriptionDatabaseService> _prescriptions;
    std::unique_ptr<PatientDatabaseService> _patients;
    std::unique_ptr<AppointmentDatabaseService> _appointments;
    std::unique_ptr<MedicineAdviceService> _advice;
    std::unique_ptr<PrescriptionTemplateService> _templates;
};

} // namespace orvanta::test
