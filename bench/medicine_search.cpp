// Brand, generic and combined medicine search over a generated catalogue of 30,000+ rows,
// as a doctor types a query key by key: median and p99 latency per keystroke.

#include "services/database/medicine_database_service.h"
#include "utils/asset_bundle.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QCoro/QCoroTask>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

using namespace orvanta;

namespace {

constexpr int kRows = 32000;

const char *const kStems[] = {"Napa", "Ace", "Fexo", "Seclo", "Sergel", "Maxpro", "Zimax", "Moxa", "Cipro", "Cef",
                              "Amlo", "Osar", "Biso", "Comet", "Glu", "Rosu", "Atova", "Clopi", "Monte", "Deslo",
                              "Alat", "Flagy", "Dompe", "Thyro", "Calbo", "Xorel", "Napro", "Clofe", "Tory", "Prega"};
const char *const kGenerics[] = {"Paracetamol", "Fexofenadine Hydrochloride", "Omeprazole", "Esomeprazole",
                                 "Azithromycin", "Amoxicillin", "Ciprofloxacin", "Cefixime", "Amlodipine",
                                 "Losartan Potassium", "Bisoprolol Fumarate", "Metformin Hydrochloride", "Glimepiride",
                                 "Rosuvastatin", "Atorvastatin", "Clopidogrel", "Montelukast", "Desloratadine",
                                 "Cetirizine Hydrochloride", "Metronidazole", "Domperidone", "Levothyroxine Sodium",
                                 "Calcium Carbonate + Vitamin D3", "Ketorolac Tromethamine", "Naproxen",
                                 "Diclofenac Sodium", "Etoricoxib", "Pregabalin", "Paracetamol + Caffeine",
                                 "Amlodipine + Losartan Potassium"};
const char *const kCompanies[] = {"Square Pharmaceuticals PLC", "Beximco Pharmaceuticals Ltd.", "Incepta Pharmaceuticals Ltd.",
                                  "Renata PLC", "Opsonin Pharma Ltd.", "Healthcare Pharmaceuticals Ltd.", "ACI Ltd.",
                                  "Eskayef Pharmaceuticals Ltd.", "Acme Laboratories Ltd.", "Radiant Pharmaceuticals Ltd."};

// Builds the catalogue file once and loads it into the process-wide catalogue.
struct Catalogue
{
    QTemporaryDir dir;
    Catalogue()
    {
        std::mt19937 rng(11);
        QJsonArray rows;
        for (int i = 0; i < kRows; ++i) {
            const QString stem = QString::fromLatin1(kStems[rng() % std::size(kStems)]);
            const QString suffix = QString::fromLatin1("abcdefghijklmnopqrstuvwxyz").mid(int(rng() % 26), 1 + int(rng() % 3));
            rows.append(QJsonObject{
                {QStringLiteral("medicine_name"), QString(stem + suffix + (i % 5 == 0 ? QStringLiteral(" XR") : QString()))},
                {QStringLiteral("generic_name"), QString::fromLatin1(kGenerics[rng() % std::size(kGenerics)])},
                {QStringLiteral("power_strength"), QStringLiteral("%1 mg").arg(5 * (1 + int(rng() % 100)))},
                {QStringLiteral("company"), QString::fromLatin1(kCompanies[rng() % std::size(kCompanies)])},
                {QStringLiteral("category"), i % 10 == 0 ? QStringLiteral("Generic") : QStringLiteral("Brand")},
                {QStringLiteral("dosage_form"), QStringLiteral("Tablet")}});
        }
        QDir(dir.path()).mkpath(QStringLiteral("medicine_db"));
        QFile f(dir.filePath(QStringLiteral("medicine_db/medex_comprehensive_data.json")));
        f.open(QIODevice::WriteOnly);
        f.write(QJsonDocument(QJsonObject{{QStringLiteral("generics_allopathic"), rows}}).toJson(QJsonDocument::Compact));
        f.close();
        AssetBundle::setRootForTesting(dir.path());
        MedicineDatabaseService::setReferenceManufacturerTest(
            [](const QString &c) { return c.startsWith(QLatin1String("Square")); });
        QCoro::waitFor(MedicineDatabaseService::loadDatabase());
    }
};

const Catalogue &catalogue()
{
    static Catalogue c;
    return c;
}

// Each query typed key by key: "n", "na", "nap", ... as the picker sees them.
QStringList keystrokes()
{
    const char *const typed[] = {"napa", "fexofenadine", "amlo", "omeprazole", "paracetamol caffeine", "mont",
                                 "cetirizine", "squar", "rosuvastatin", "nappa", "fexofendine", "zmax"};
    QStringList out;
    for (const char *q : typed) {
        const QString s = QString::fromLatin1(q);
        for (int i = 1; i <= s.size(); ++i)
            out << s.left(i);
    }
    return out;
}

using Search = MedicineDatabaseService::Rows (*)(const QString &);

void typeQueries(benchmark::State &state, Search search)
{
    catalogue();
    const QStringList queries = keystrokes();
    std::vector<double> micros;
    for (auto _ : state) {
        for (const QString &q : queries) {
            const auto start = std::chrono::steady_clock::now();
            auto rows = search(q);
            benchmark::DoNotOptimize(rows);
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_ms"] = micros[micros.size() / 2] / 1000.0;
    state.counters["p99_ms"] = micros[std::min(micros.size() - 1, size_t(double(micros.size()) * 0.99))] / 1000.0;
    state.counters["rows"] = double(MedicineDatabaseService::getAllMedicines().size());
    state.SetItemsProcessed(int64_t(micros.size()));
}

void BM_SearchByBrand(benchmark::State &state) { typeQueries(state, &MedicineDatabaseService::searchByMedicineName); }
void BM_SearchByGeneric(benchmark::State &state) { typeQueries(state, &MedicineDatabaseService::searchByGenericName); }
void BM_SearchUnified(benchmark::State &state) { typeQueries(state, &MedicineDatabaseService::searchUnified); }

BENCHMARK(BM_SearchByBrand)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchByGeneric)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchUnified)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
