#pragma once
// A fresh record store per test: a local engine in a temporary folder behind the safe opener,
// a signed-in doctor, a fixed master key, a settable clock, and links that record what the
// stores told the patient list, the version history and analytics.

#include "hoardex/hoardex.h"
#include "models/patient/saved_patient.h"
#include "models/prescription/saved_prescription.h"
#include "services/database/database_links.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"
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
        SafeHoardex::resetForTesting();
        SafeHoardex::setEngine(&engine);
        SafeHoardex::setHomePath(dir.path());
        PatientDatabaseService::resetForTesting();
        PrescriptionDatabaseService::resetForTesting();
        ParseFailureLogger::resetForTesting();
        ParseFailureLogger::setDirectory(dir.path());

        auto &links = DatabaseLinks::instance();
        links = DatabaseLinks{};
        links.currentDoctor = [this] { return doctor; };
        links.masterKey = []() -> QCoro::Task<QByteArray> { co_return QByteArray(32, '\x5a'); };
        links.clock = [this] { return now; };
        links.patientListUpsert = [this](DatabaseLinks::PatientPtr p) -> QCoro::Task<void> {
            listUpserts.append(p->id);
            co_return;
        };
        links.patientListUpsertMany = [this](QList<DatabaseLinks::PatientPtr> ps) -> QCoro::Task<void> {
            for (const auto &p : ps)
                listUpserts.append(p->id);
            co_return;
        };
        links.patientListRemove = [this](QString key) -> QCoro::Task<void> {
            listRemovals.append(key);
            co_return;
        };
        links.prescriptionChanged = [this](QString internalId, QString patientId) -> QCoro::Task<void> {
            rxChanged.append(internalId + QLatin1Char('|') + patientId);
            co_return;
        };
        links.recordVersion = [this](QString id, QJsonObject snapshot, QString summary) -> QCoro::Task<void> {
            versions.append(id + QLatin1Char(':') + summary);
            snapshots.append(snapshot);
            co_return;
        };
        links.clearVersionHistory = [this](QString id) -> QCoro::Task<void> {
            clearedHistories.append(id);
            co_return;
        };
    }

    void TearDown() override
    {
        DatabaseLinks::instance() = DatabaseLinks{};
        PatientDatabaseService::resetForTesting();
        PrescriptionDatabaseService::resetForTesting();
        SafeHoardex::resetForTesting();
        ParseFailureLogger::flushForTesting();
        ParseFailureLogger::setDirectory(QString());
        ParseFailureLogger::resetForTesting();
    }

    TempDir dir;
    hoardex::HoardexImpl engine;
    DoctorIdentity doctor{QStringLiteral("42"), QStringLiteral("Dr. Karim"), QStringLiteral("A-1234")};
    QDateTime now{QDate(2026, 3, 14), QTime(9, 30)};

    QStringList listUpserts;
    QStringList listRemovals;
    QStringList rxChanged;
    QStringList versions;
    QList<QJsonObject> snapshots;
    QStringList clearedHistories;
};

} // namespace orvanta::test
