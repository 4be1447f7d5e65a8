// The medicine memory on the paths a doctor waits for: the default dose of a medicine just
// added (5,000 medicines remembered, in an encrypted box), the canonical form label over a
// 20,000-row catalogue, and the server usage history (2,000 rows) expanded into catalogue
// entries, first and from the cache. Everything lives in a temporary folder of the bench's own.

#include "hoardex/hoardex.h"
#include "models/medicine/medicine_data.h"
#include "services/database/safe_hoardex.h"
#include "services/medicine/default_dose_resolver.h"
#include "services/medicine/derived_dose_store.h"
#include "services/medicine/dosage_form_resolver.h"
#include "services/medicine/dose_memory_service.h"
#include "services/medicine/generic_dose_default_service.h"
#include "services/medicine/medicine_dose_lookup.h"
#include "services/medicine/medicine_history_store.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <random>

using namespace orvanta;

namespace {

constexpr int kMedicines = 5000;
constexpr int kCatalogueRows = 20000;
constexpr int kHistoryRows = 2000;

template<typename T> QCoro::Task<void> drive(QCoro::Task<T> *task, std::optional<T> *out, bool *done, QEventLoop *loop)
{
    out->emplace(co_await *task);
    *done = true;
    loop->quit();
}

// Runs a task to its end on a local event loop (at once when nothing in it waits).
template<typename T> T runTask(QCoro::Task<T> &&task)
{
    QEventLoop loop;
    std::optional<T> out;
    bool done = false;
    drive(&task, &out, &done, &loop);
    if (!done)
        loop.exec();
    return std::move(*out);
}

void runVoid(QCoro::Task<void> &&task)
{
    QEventLoop loop;
    bool done = false;
    [](QCoro::Task<void> *t, bool *d, QEventLoop *l) -> QCoro::Task<void> {
        co_await *t;
        *d = true;
        l->quit();
    }(&task, &done, &loop);
    if (!done)
        loop.exec();
}

const char *const kForms[] = {"Tablet",
                              "Capsule",
                              "Syrup",
                              "Suspension",
                              "Injection",
                              "IV Infusion",
                              "Eye Drops",
                              "Nasal Spray",
                              "Ointment",
                              "Cream",
                              "Inhaler",
                              "Suppository",
                              "Oral Solution",
                              "Pediatric Drops",
                              "Powder for Suspension",
                              "Film Coated Tablet",
                              "Chewable Tablet",
                              "Effervescent Tablet",
                              "Sublingual Tablet",
                              "Transdermal Patch"};

// A doctor's record store in a temporary folder.
struct Store
{
    Store()
    {
        engine.init(dir.path());
        deps.opener = &opener;
        deps.doctorId = [] { return std::optional<QString>(QStringLiteral("7")); };
        deps.masterKey = []() -> QCoro::Task<QByteArray> { co_return QByteArray(32, '\x5a'); };
    }
    QTemporaryDir dir;
    hoardex::HoardexImpl engine;
    SafeHoardex opener{SafeHoardex::Deps{engine, dir.path()}};
    MedicineStoreDeps deps;
};

MedicineHistoryStore::Catalogue catalogue()
{
    MedicineHistoryStore::Catalogue rows;
    rows.reserve(kCatalogueRows);
    for (int i = 0; i < kCatalogueRows; ++i)
        rows.push_back(MedicineData(QString::fromLatin1(kForms[i % 20]), QStringLiteral("Brand%1").arg(i / 8),
                                    QStringLiteral("Generic%1").arg(i % 300),
                                    QStringLiteral("%1 mg").arg((i % 8 + 1) * 50),
                                    QStringLiteral("Company%1").arg(i % 40), QStringLiteral("Brand")));
    return rows;
}

void BM_DefaultDoseResolve(benchmark::State &state)
{
    Store store;
    DoseMemoryService doses(store.deps);
    MedicineDoseLookup lookup({doses, {}});
    DerivedDoseStore derived(store.deps);
    GenericDoseDefaultService generics({store.deps, [] {
                                            return std::optional<QString>(QStringLiteral(
                                                R"([{"generic": "generic1", "form": "tablet", "source": "bench",
                                                     "schedule": {"type": "tablet", "timing": [1, 0, 1]}}])"));
                                        }});
    DefaultDoseResolver resolver({doses, lookup, derived, generics});
    for (int i = 0; i < kMedicines; ++i) {
        for (int d = 0; d < 3; ++d) {
            DoseMemory dose;
            dose.medicineId = QStringLiteral("Tab._Brand%1 500 mg").arg(i);
            dose.medicineName = dose.medicineId;
            dose.formType = QStringLiteral("Tab.");
            dose.dosage = QStringLiteral("%1+0+1").arg(d);
            dose.savedAt = QDateTime::currentDateTime();
            runVoid(doses.saveDose(dose));
            if (d == 1 && i % 2 == 0)
                runVoid(doses.setAsDefault(dose.medicineId, dose));
        }
    }
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(0, kMedicines - 1);
    for (auto _ : state) {
        const int i = pick(rng);
        // Half have their own default; the others fall through to the generic default.
        auto found = runTask(resolver.resolve(QStringLiteral("Generic1"), QStringLiteral("Brand%1 500 mg").arg(i),
                                              QStringLiteral("Tab.")));
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_DefaultDoseResolve)->Unit(benchmark::kMicrosecond);

void BM_DosageFormResolverOverCatalogue(benchmark::State &state)
{
    const auto rows = catalogue();
    for (auto _ : state) {
        int injections = 0;
        for (const MedicineData &m : rows)
            injections
                += DosageFormResolver::resolve(m.dosageForm, m.genericName, m.medicineName) == QLatin1String("Inj.");
        benchmark::DoNotOptimize(injections);
    }
    state.SetItemsProcessed(state.iterations() * kCatalogueRows);
}
BENCHMARK(BM_DosageFormResolverOverCatalogue)->Unit(benchmark::kMillisecond);

QList<QJsonObject> historyRows()
{
    QList<QJsonObject> rows;
    for (int i = 0; i < kHistoryRows; ++i)
        rows.append(QJsonObject{{"medicine_key", QStringLiteral("k%1").arg(i)},
                                {"medicine_name", QStringLiteral("Brand%1").arg(i % 2500)},
                                {"dosage_form", QString::fromLatin1(kForms[i % 20])},
                                {"usage_count", i % 17},
                                {"last_used", "2026-03-01T08:00:00Z"}});
    return rows;
}

void BM_AsUsageFirst(benchmark::State &state)
{
    Store store;
    const auto rows = catalogue();
    {
        MedicineHistoryStore seed({store.deps, [&rows] { return rows; }});
        runVoid(seed.merge(historyRows()));
    }
    for (auto _ : state) {
        MedicineHistoryStore history({store.deps, [&rows] { return rows; }});
        auto expanded = runTask(history.asUsage());
        benchmark::DoNotOptimize(expanded);
    }
}
BENCHMARK(BM_AsUsageFirst)->Unit(benchmark::kMillisecond);

void BM_AsUsageCached(benchmark::State &state)
{
    Store store;
    const auto rows = catalogue();
    MedicineHistoryStore history({store.deps, [&rows] { return rows; }});
    runVoid(history.merge(historyRows()));
    runTask(history.asUsage());
    for (auto _ : state) {
        auto expanded = runTask(history.asUsage());
        benchmark::DoNotOptimize(expanded);
    }
}
BENCHMARK(BM_AsUsageCached)->Unit(benchmark::kMicrosecond);

} // namespace
