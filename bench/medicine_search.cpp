// Brand, generic and combined medicine search over a generated catalogue of 30,000+ rows,
// as a doctor types a query key by key: median and p99 latency per keystroke, wall clock and
// CPU time of the searching thread. The catalogue file and the record store (the enriched
// rows' box) live in a temporary folder of the bench's own.

#include "hoardex/hoardex.h"
#include "models/medicine/medicine_data.h"
#include "services/database/medicine_database_service.h"
#include "services/database/safe_hoardex.h"
#include "services/medicine_search/medicine_search_run.h"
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
#include <map>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <time.h>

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

// Names repeat as in a real catalogue (a brand over its strengths and forms), or each brand
// name is its own: the worst case for scoring each distinct text once.
enum class Names { Repeated, Distinct };

SafeHoardex *gOpener = nullptr;

// Writes a catalogue file of that shape and loads it into the process-wide catalogue,
// replacing the one loaded before.
class Catalogue
{
public:
    explicit Catalogue(Names names)
    {
        std::mt19937 rng(11);
        QJsonArray rows;
        for (int i = 0; i < kRows; ++i) {
            const QString stem = QString::fromLatin1(kStems[rng() % std::size(kStems)]);
            QString suffix;
            if (names == Names::Repeated) {
                suffix = QString::fromLatin1("abcdefghijklmnopqrstuvwxyz").mid(int(rng() % 26), 1 + int(rng() % 3));
            } else {
                for (int k = 0, n = 3 + int(rng() % 4); k < n; ++k)
                    suffix += QChar(char16_t(u'a' + rng() % 26));
            }
            rows.append(QJsonObject{
                {QStringLiteral("medicine_name"), QString(stem + suffix + (i % 5 == 0 ? QStringLiteral(" XR") : QString()))},
                {QStringLiteral("generic_name"), QString::fromLatin1(kGenerics[rng() % std::size(kGenerics)])},
                {QStringLiteral("power_strength"), QStringLiteral("%1 mg").arg(5 * (1 + int(rng() % 100)))},
                {QStringLiteral("company"), QString::fromLatin1(kCompanies[rng() % std::size(kCompanies)])},
                {QStringLiteral("category"), i % 10 == 0 ? QStringLiteral("Generic") : QStringLiteral("Brand")},
                {QStringLiteral("dosage_form"), QStringLiteral("Tablet")}});
        }
        QDir(m_dir.path()).mkpath(QStringLiteral("medicine_db"));
        QFile f(m_dir.filePath(QStringLiteral("medicine_db/medex_comprehensive_data.json")));
        f.open(QIODevice::WriteOnly);
        f.write(QJsonDocument(QJsonObject{{QStringLiteral("generics_allopathic"), rows}}).toJson(QJsonDocument::Compact));
        f.close();
        service = std::make_unique<MedicineDatabaseService>(MedicineDatabaseService::Deps{
            *gOpener, [](const QString &c) { return c.startsWith(QLatin1String("Square")); }, m_dir.path()});
        QCoro::waitFor(service->loadDatabase());
    }

    std::unique_ptr<MedicineDatabaseService> service;

private:
    QTemporaryDir m_dir;
};

MedicineDatabaseService &useCatalogue(Names names)
{
    static std::unique_ptr<Catalogue> current;
    static Names loaded = Names::Repeated;
    if (!current || loaded != names) {
        current.reset();
        current = std::make_unique<Catalogue>(names);
        loaded = names;
    }
    return *current->service;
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

using Search = MedicineDatabaseService::Rows (MedicineDatabaseService::*)(const QString &) const;

// The CPU time of this thread: on a busy machine the wall clock also counts the time the
// search waited for a core.
double threadCpuMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

void report(benchmark::State &state, std::vector<double> &micros, const char *prefix)
{
    std::sort(micros.begin(), micros.end());
    const std::string p(prefix);
    state.counters[p + "median_ms"] = micros[micros.size() / 2] / 1000.0;
    state.counters[p + "p99_ms"] = micros[std::min(micros.size() - 1, size_t(double(micros.size()) * 0.99))] / 1000.0;
}

void typeQueries(benchmark::State &state, Search search, Names names = Names::Repeated)
{
    MedicineDatabaseService &catalogue = useCatalogue(names);
    const QStringList queries = keystrokes();
    std::vector<double> micros, cpuMicros;
    std::map<QString, double> cpuByQuery;  // the slowest run of each keystroke
    for (auto _ : state) {
        for (const QString &q : queries) {
            const double cpuStart = threadCpuMicros();
            const auto start = std::chrono::steady_clock::now();
            auto rows = (catalogue.*search)(q);
            benchmark::DoNotOptimize(rows);
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            cpuMicros.push_back(threadCpuMicros() - cpuStart);
            cpuByQuery[q] = std::max(cpuByQuery[q], cpuMicros.back());
        }
    }
    // Where the tail lies: the keystrokes whose best run is slowest.
    std::vector<std::pair<double, QString>> slowest;
    for (const auto &[q, us] : cpuByQuery)
        slowest.emplace_back(us, q);
    std::sort(slowest.rbegin(), slowest.rend());
    QStringList top;
    for (size_t i = 0; i < std::min<size_t>(3, slowest.size()); ++i)
        top << QStringLiteral("'%1' %2 ms").arg(slowest[i].second).arg(slowest[i].first / 1000.0, 0, 'f', 2);
    state.SetLabel("slowest: " + top.join(QStringLiteral(", ")).toStdString());
    report(state, micros, "");
    report(state, cpuMicros, "cpu_");
    state.counters["rows"] = double(catalogue.getAllMedicines().size());
    state.SetItemsProcessed(int64_t(micros.size()));
}

void BM_SearchByBrand(benchmark::State &state) { typeQueries(state, &MedicineDatabaseService::searchByMedicineName); }
void BM_SearchByGeneric(benchmark::State &state) { typeQueries(state, &MedicineDatabaseService::searchByGenericName); }
void BM_SearchUnified(benchmark::State &state) { typeQueries(state, &MedicineDatabaseService::searchUnified); }

void BM_SearchByBrandDistinctNames(benchmark::State &state)
{
    typeQueries(state, &MedicineDatabaseService::searchByMedicineName, Names::Distinct);
}
void BM_SearchUnifiedDistinctNames(benchmark::State &state)
{
    typeQueries(state, &MedicineDatabaseService::searchUnified, Names::Distinct);
}

// The search dialog's whole run per keystroke: the catalogue search, 2,000 custom medicines and
// 5,000 used ones from memory, the merge with history first, de-duplication by unique key and
// the formulation filter.
void dialogRun(benchmark::State &state, MedicineSearchRun::SearchType type, std::optional<QString> filter)
{
    MedicineDatabaseService &catalogue = useCatalogue(Names::Repeated);
    std::mt19937 rng(7);
    const char *const forms[] = {"Tablet", "Tab.", "Capsule", "Syrup", "Suspension", "Injection", "Cream"};
    QList<std::shared_ptr<MedicineUsage>> used;
    for (int i = 0; i < 5000; ++i) {
        const QString name = QString::fromLatin1(kStems[rng() % std::size(kStems)]) + QChar(char16_t(u'a' + rng() % 26));
        const QString strength = QStringLiteral("%1 mg").arg(5 * (1 + int(rng() % 100)));
        const QString form = QString::fromLatin1(forms[rng() % std::size(forms)]);
        used.append(std::make_shared<MedicineUsage>((name + "_" + strength + "_" + form).toLower(), name, strength,
                                                    form, QString::fromLatin1(kGenerics[rng() % std::size(kGenerics)]),
                                                    QString::fromLatin1(kCompanies[rng() % std::size(kCompanies)]),
                                                    qint64(rng() % 200)));
    }
    QList<std::shared_ptr<MedicineData>> custom;
    for (int i = 0; i < 2000; ++i) {
        custom.append(std::make_shared<MedicineData>(
            QString::fromLatin1(forms[rng() % std::size(forms)]),
            QString::fromLatin1(kStems[rng() % std::size(kStems)]) + QStringLiteral(" Plus %1").arg(i),
            QString::fromLatin1(kGenerics[rng() % std::size(kGenerics)]), QString(), QStringLiteral("Mine"), QString()));
    }
    MedicineSearchRun run(catalogue);
    run.setUsed(used);
    run.setCustom(custom);
    const QStringList queries = keystrokes();
    std::vector<double> micros, cpuMicros;
    size_t shown = 0;
    for (auto _ : state) {
        for (const QString &q : queries) {
            const double cpuStart = threadCpuMicros();
            const auto start = std::chrono::steady_clock::now();
            auto rows = run.run(q, type, filter, 20);
            benchmark::DoNotOptimize(rows);
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            cpuMicros.push_back(threadCpuMicros() - cpuStart);
            shown += rows.size();
        }
    }
    report(state, micros, "");
    report(state, cpuMicros, "cpu_");
    state.counters["rows_per_run"] = double(shown) / double(micros.size());
    state.SetItemsProcessed(int64_t(micros.size()));
}

void BM_DialogRunBrand(benchmark::State &state) { dialogRun(state, MedicineSearchRun::SearchType::Brand, std::nullopt); }
void BM_DialogRunGeneric(benchmark::State &state)
{
    dialogRun(state, MedicineSearchRun::SearchType::Generic, std::nullopt);
}
void BM_DialogRunBrandFilterTab(benchmark::State &state)
{
    dialogRun(state, MedicineSearchRun::SearchType::Brand, QStringLiteral("Tab."));
}
void BM_DialogRunBrandFilterSyp(benchmark::State &state)
{
    dialogRun(state, MedicineSearchRun::SearchType::Brand, QStringLiteral("Syp."));
}

BENCHMARK(BM_DialogRunBrand)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DialogRunGeneric)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DialogRunBrandFilterTab)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DialogRunBrandFilterSyp)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchByBrand)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchByGeneric)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchUnified)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchByBrandDistinctNames)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchUnifiedDistinctNames)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The enriched rows are read from a box: an engine of our own, in our own folder.
    QTemporaryDir home;
    hoardex::HoardexImpl engine;
    engine.init(home.path());
    registerAdapterOnce<MedicineDataAdapter>(engine);
    SafeHoardex opener(SafeHoardex::Deps{engine, home.path()});
    gOpener = &opener;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (engine.isBoxOpen(QString::fromLatin1(MedicineDatabaseService::kEnrichedBox)))
        QCoro::waitFor(engine.box<MedicineData>(QString::fromLatin1(MedicineDatabaseService::kEnrichedBox))->close());
    return 0;
}
