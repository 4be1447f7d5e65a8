// Phonetic transliteration throughput, and fuzzy patient search over 100,000 generated names
// as a doctor types a query key by key: median and p99 per keystroke, wall clock and CPU time
// of the searching thread. The prepared indexes (built once, outside the timing) are timed
// beside the plain procedures they must match.

#include "services/text/phonetic_bangla_service.h"
#include "utils/fuzzy_filter_index.h"
#include "utils/fuzzy_search.h"
#include "utils/fuzzy_search_index.h"
#include "utils/fuzzy_search_service.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <random>
#include <time.h>
#include <vector>

using namespace orvanta;

namespace {

const char *const kWords[] = {"ami", "bhalO", "achi", "protidin", "tinbar", "khabar", "pore", "ghumanor", "age",
                             "kkhoma", "sondhya", "rrk", "oshudh", "cholbe", "jor", "byatha", "sokale", "rate"};

const char *const kFirst[] = {"Md", "Mst", "Abdul", "Rahim", "Karim", "Fatema", "Nasrin", "Jamal", "Rokeya", "Hasan",
                              "Sultana", "Tanvir", "Shirin", "Arif", "Farhana", "Kamal", "Mahmud", "Ayesha", "Rafiq",
                              "Nusrat", "Sabbir", "Shamima", "Habib", "Taslima", "Monir", "Rashida", "Imran", "Parvin"};
const char *const kLast[] = {"Uddin", "Hossain", "Rahman", "Islam", "Ahmed", "Khatun", "Begum", "Chowdhury", "Sarkar",
                             "Miah", "Akter", "Biswas", "Das", "Talukder", "Bhuiyan", "Sheikh", "Khan", "Mondal"};
const char *const kBangla[] = {"রহিম", "করিম", "ফাতেমা", "নাসরিন", "জামাল", "রোকেয়া", "হাসান", "সুলতানা"};

struct Patient
{
    QString name;
    QString phone;
    QString id;
    QStringList texts;  // what the registry search looks at, built once per row
};

const std::vector<Patient> &patients()
{
    static const std::vector<Patient> all = [] {
        std::mt19937 rng(42);
        std::vector<Patient> out;
        out.reserve(100000);
        for (int i = 0; i < 100000; ++i) {
            QString name = QString::fromLatin1(kFirst[rng() % std::size(kFirst)]) + QLatin1Char(' ')
                           + QString::fromLatin1(kFirst[rng() % std::size(kFirst)]) + QLatin1Char(' ')
                           + QString::fromLatin1(kLast[rng() % std::size(kLast)]);
            if (i % 10 == 0)  // some patients are registered in Bangla
                name = QString::fromUtf8(kBangla[rng() % std::size(kBangla)]);
            Patient p{name, QStringLiteral("01%1").arg(rng() % 1000000000, 9, 10, QLatin1Char('0')),
                      QStringLiteral("P%1").arg(1000000 + i, 7, 10, QLatin1Char('0')), {}};
            p.texts = {p.name, p.phone, p.id};
            out.push_back(std::move(p));
        }
        return out;
    }();
    return all;
}

// Every prefix of each query, as typed one key at a time; the last ones carry typos.
QStringList keystrokes()
{
    QStringList out;
    for (const char *q : {"rahim uddin", "fatema khatun", "tanvir", "sultna begum", "karim chowdhury", "abdul rahmn"}) {
        const QString query = QString::fromLatin1(q);
        for (int n = 1; n <= query.size(); ++n)
            out << query.left(n);
    }
    return out;
}

void report(benchmark::State &state, std::vector<double> &ms, const char *prefix = "")
{
    std::sort(ms.begin(), ms.end());
    const std::string p(prefix);
    state.counters[p + "median_ms"] = ms[ms.size() / 2];
    state.counters[p + "p99_ms"] = ms[std::min(ms.size() - 1, size_t(ms.size() * 0.99))];
    state.counters[p + "max_ms"] = ms.back();
}

// The CPU time of this thread: on a busy machine the wall clock also counts waiting for a core.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Times `search` on every keystroke: wall and CPU per keystroke.
template<typename F>
void typeKeys(benchmark::State &state, F &&search)
{
    const QStringList keys = keystrokes();
    std::vector<double> ms, cpu;
    for (auto _ : state) {
        for (const QString &k : keys) {
            const double c0 = threadCpuMs();
            const auto t0 = std::chrono::steady_clock::now();
            search(k);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            cpu.push_back(threadCpuMs() - c0);
        }
    }
    report(state, ms);
    report(state, cpu, "cpu_");
}

void BM_Transliterate(benchmark::State &state)
{
    QStringList words;
    for (const char *w : kWords)
        words << QString::fromLatin1(w);
    const QString sentence = words.join(QLatin1Char(' '));
    const PhoneticBanglaService &svc = PhoneticBanglaService::instance();
    qint64 chars = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(svc.parse(sentence));
        chars += sentence.size();
    }
    state.SetItemsProcessed(chars);
    state.SetLabel("items = Latin characters");
}
BENCHMARK(BM_Transliterate);

void BM_TransliterateWord(benchmark::State &state)
{
    const PhoneticBanglaService &svc = PhoneticBanglaService::instance();
    const QString word = QStringLiteral("protidin");
    for (auto _ : state)
        benchmark::DoNotOptimize(svc.parse(word));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TransliterateWord);

void BM_SuggestPhrase(benchmark::State &state)
{
    const PhoneticBanglaService &svc = PhoneticBanglaService::instance();
    const QStringList previous = {QStringLiteral("ekdin"), QStringLiteral("por")};
    for (auto _ : state)
        benchmark::DoNotOptimize(svc.suggestPhrase(previous, QStringLiteral("po")));
}
BENCHMARK(BM_SuggestPhrase);

// Points-based ranking of whole patient rows (name, phone, id), as the registry search would:
// through the prepared index, and with the plain procedure it must match.
void BM_FuzzySearchPatients100k(benchmark::State &state)
{
    const auto &rows = patients();
    static const FuzzySearchIndex index = [&rows] {
        FuzzySearchIndex built;
        for (size_t i = 0; i < rows.size(); ++i)
            built.set(i, rows[i].texts);
        return built;
    }();
    typeKeys(state, [](const QString &k) { benchmark::DoNotOptimize(index.search(k, 50, 50)); });
    state.SetLabel("per keystroke over 100,000 patients, prepared index");
}
BENCHMARK(BM_FuzzySearchPatients100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FuzzySearchPatients100k_Plain(benchmark::State &state)
{
    const auto &rows = patients();
    const std::function<QStringList(const Patient &)> texts = [](const Patient &p) { return p.texts; };
    typeKeys(state, [&](const QString &k) {
        benchmark::DoNotOptimize(FuzzySearchService::fuzzySearch<Patient>(k, rows, texts, 50, 50));
    });
    state.SetLabel("per keystroke over 100,000 patients, every name scored");
}
BENCHMARK(BM_FuzzySearchPatients100k_Plain)->Unit(benchmark::kMillisecond)->Iterations(1);

// Fraction-based filtering of the 100,000 names alone.
QStringList allNames()
{
    QStringList names;
    for (const Patient &p : patients())
        names << p.name;
    return names;
}

void BM_FuzzyFilterNames100k(benchmark::State &state)
{
    static const FuzzyFilterIndex index = [] {
        FuzzyFilterIndex built;
        const QStringList names = allNames();
        for (qsizetype i = 0; i < names.size(); ++i)
            built.set(i, names[i]);
        return built;
    }();
    typeKeys(state, [](const QString &k) { benchmark::DoNotOptimize(index.filterAndSort(k)); });
    state.SetLabel("per keystroke over 100,000 names, prepared index");
}
BENCHMARK(BM_FuzzyFilterNames100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FuzzyFilterNames100k_Plain(benchmark::State &state)
{
    const QStringList names = allNames();
    typeKeys(state, [&](const QString &k) { benchmark::DoNotOptimize(FuzzySearch::filterAndSort(k, names)); });
    state.SetLabel("per keystroke over 100,000 names, every name scored");
}
BENCHMARK(BM_FuzzyFilterNames100k_Plain)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
