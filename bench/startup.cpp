// Start-up of a doctor's stores: the prescription store with 50,000 prescriptions and the
// patient store with 20,000 patients, both encrypted as the services keep them, opened the
// way the program opens them after sign-in (the patient store's open also walks every
// patient once, for duplicates). Everything lives in a temporary folder of its own.
//
// Also reports the resident memory the two open stores add.

#include "hoardex/hoardex.h"
#include "models/patient/saved_patient.h"
#include "models/prescription/saved_prescription.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"
#include "services/database/store_deps.h"
#include "services/session/doctor_session_holder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <random>
#include <stdexcept>

using namespace orvanta;

namespace {

constexpr int kPrescriptions = 50'000;
constexpr int kPatients = 20'000;
constexpr int kBatch = 1'000;

QString patientId(int i)
{
    return QStringLiteral("P%1").arg(1000000 + i);
}

std::shared_ptr<SavedPrescription> prescription(int i, std::mt19937 &rng)
{
    static const char *const names[] = {"Abdul Karim", "Fatema Begum", "Rahim Uddin", "Nasrin Akter", "Mohammad Hasan"};
    auto p = std::make_shared<SavedPrescription>();
    p->id = QStringLiteral("rx-%1-%2").arg(rng(), 8, 16, QLatin1Char('0')).arg(i);
    p->patientName = QString::fromLatin1(names[i % 5]);
    p->patientId = patientId(i % kPatients);
    p->age = QStringLiteral("%1 years").arg(18 + i % 70);
    p->gender = i % 2 ? QStringLiteral("Male") : QStringLiteral("Female");
    p->phone = QStringLiteral("01%1").arg(700000000 + i);
    p->createdAt = QDateTime::fromMSecsSinceEpoch(1700000000000LL + qint64(i) * 3600000, Qt::UTC);
    p->chiefComplaint = QStringLiteral("Fever for 3 days, dry cough, body ache");
    p->examination = QStringLiteral("Temp 101 F, throat congested, chest clear");
    p->diagnosis = QStringLiteral("Acute upper respiratory tract infection");
    p->investigation = QStringLiteral("CBC, CRP, Chest X-ray P/A view");
    for (const char *drug : {"Tab. Napa 500 mg", "Tab. Fexo 120 mg", "Syp. Tusca 100 ml"}) {
        auto m = std::make_shared<SavedMedicine>();
        m->name = QString::fromLatin1(drug);
        m->dosage = QStringLiteral("1+1+1");
        m->duration = QStringLiteral("5 days");
        m->advice = QStringLiteral("After meal");
        p->medicines.append(m);
    }
    p->advice = {QStringLiteral("Take rest"), QStringLiteral("\u09AA\u09CD\u09B0\u099A\u09C1\u09B0 \u09AA\u09BE\u09A8\u09BF")};
    p->doctorName = QStringLiteral("Dr. Karim");
    p->doctorRegistration = QStringLiteral("A-1234");
    return p;
}

std::shared_ptr<SavedPatient> patient(int i)
{
    auto p = std::make_shared<SavedPatient>(QStringLiteral("pt-%1").arg(i), QStringLiteral("Patient %1").arg(i),
                                            QDateTime::fromMSecsSinceEpoch(1700000000000LL + qint64(i) * 60000, Qt::UTC),
                                            true);
    p->patientId = patientId(i);
    p->phone = QStringLiteral("01%1").arg(800000000 + i);
    p->age = QStringLiteral("%1").arg(20 + i % 60);
    p->gender = i % 2 ? QStringLiteral("Male") : QStringLiteral("Female");
    p->address = QStringLiteral("Road %1, Dhanmondi, Dhaka").arg(i % 30);
    return p;
}

// One doctor, one temporary home, one engine: the stores built as the program builds them.
struct Home
{
    QTemporaryDir dir;
    hoardex::HoardexImpl engine;
    std::unique_ptr<SafeHoardex> opener;
    DoctorSessionHolder doctor;
    std::unique_ptr<PrescriptionDatabaseService> prescriptions;
    std::unique_ptr<PatientDatabaseService> patients;

    Home()
    {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder");
        engine.init(dir.path());
        opener = std::make_unique<SafeHoardex>(SafeHoardex::Deps{engine, dir.path()});
        doctor.begin(QStringLiteral("42"));
    }
    ~Home() { closeStores(); }

    StoreDeps storeDeps()
    {
        return StoreDeps{*opener, doctor, []() -> QCoro::Task<QByteArray> { co_return QByteArray(32, '\x5a'); },
                         &QDateTime::currentDateTime};
    }
    void openStores()
    {
        PrescriptionDatabaseService::Deps rx{storeDeps()};
        rx.writer = [] { return DoctorIdentity{QStringLiteral("Dr. Karim"), QStringLiteral("A-1234")}; };
        prescriptions = std::make_unique<PrescriptionDatabaseService>(std::move(rx));
        patients = std::make_unique<PatientDatabaseService>(PatientDatabaseService::Deps{storeDeps(), *prescriptions});
        QCoro::waitFor(prescriptions->init());
        QCoro::waitFor(patients->init());
        if (!prescriptions->isReady() || !patients->isInitialized())
            throw std::runtime_error("the stores did not open");
    }
    void closeStores()
    {
        if (prescriptions && prescriptions->isReady())
            QCoro::waitFor(prescriptions->box()->close());
        if (patients && patients->isInitialized())
            QCoro::waitFor(patients->box()->close());
        patients.reset();
        prescriptions.reset();
    }
    void fill()
    {
        openStores();
        std::mt19937 rng(17);
        auto rx = prescriptions->box();
        for (int start = 0; start < kPrescriptions; start += kBatch) {
            std::vector<std::pair<hoardex::HoardexKey, std::shared_ptr<SavedPrescription>>> batch;
            for (int i = start; i < start + kBatch; ++i) {
                auto p = prescription(i, rng);
                batch.emplace_back(p->id, p);
            }
            QCoro::waitFor(rx->putAll(batch));
        }
        auto patientBox = patients->box();
        for (int start = 0; start < kPatients; start += kBatch) {
            std::vector<std::pair<hoardex::HoardexKey, std::shared_ptr<SavedPatient>>> batch;
            for (int i = start; i < start + kBatch; ++i) {
                auto p = patient(i);
                batch.emplace_back(p->id, p);
            }
            QCoro::waitFor(patientBox->putAll(batch));
        }
        closeStores();
    }
};

Home *home = nullptr;

Home &filledHome()
{
    static bool filled = false;
    if (!filled) {
        home->fill();
        filled = true;
    }
    return *home;
}

void BM_OpenDoctorStores(benchmark::State &state)
{
    Home &h = filledHome();
    for (auto _ : state) {
        h.openStores();
        state.PauseTiming();
        h.closeStores();
        state.ResumeTiming();
    }
    state.counters["records"] = kPrescriptions + kPatients;
}
BENCHMARK(BM_OpenDoctorStores)->Unit(benchmark::kMillisecond)->Iterations(3);

double residentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double heapMb()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// What the open stores hold: resident and heap memory before and after opening them.
void BM_OpenDoctorStoresMemory(benchmark::State &state)
{
    Home &h = filledHome();
    for (auto _ : state) {
        malloc_trim(0);
        const double rss = residentMb(), heap = heapMb();
        h.openStores();
        state.counters["rss_added_mb"] = residentMb() - rss;
        state.counters["heap_added_mb"] = heapMb() - heap;
        h.closeStores();
    }
}
BENCHMARK(BM_OpenDoctorStoresMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int rc = 0;
    try {
        Home h;
        home = &h;
        benchmark::RunSpecifiedBenchmarks();
        home = nullptr;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "startup: %s\n", e.what());
        rc = 1;
    }
    benchmark::Shutdown();
    return rc;
}
