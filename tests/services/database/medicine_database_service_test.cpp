// The medicine catalogue: loading the shipped file and the enriched rows, the three fuzzy
// searches with their tie rules, brands of a generic, reference rows, distinct brand names
// and alternatives by manufacturer.
#include "services/database/medicine_database_service.h"

#include "services/database/safe_hoardex.h"
#include "support/log_capture.h"
#include "support/test_support.h"
#include "utils/asset_bundle.h"
#include "utils/fuzzy_search_service.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <random>

using namespace orvanta;
using orvanta::test::run;
using Rows = MedicineDatabaseService::Rows;

namespace {

QJsonObject row(const char *brand, const char *generic, const char *strength, const char *company,
                const char *category = "Brand")
{
    return {{QStringLiteral("medicine_name"), QString::fromUtf8(brand)},
            {QStringLiteral("generic_name"), QString::fromUtf8(generic)},
            {QStringLiteral("power_strength"), QString::fromUtf8(strength)},
            {QStringLiteral("company"), QString::fromUtf8(company)},
            {QStringLiteral("category"), QString::fromUtf8(category)},
            {QStringLiteral("dosage_form"), QStringLiteral("Tablet")}};
}

QStringList brands(const Rows &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << r.medicineName;
    return out;
}

class MedicineDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine.init(dir.path());
        registerAdapterOnce<MedicineDataAdapter>(engine);
        opener = std::make_unique<SafeHoardex>(SafeHoardex::Deps{engine, std::nullopt});
        freshCatalogue();
        QDir(dir.path()).mkpath(QStringLiteral("assets/medicine_db"));
    }
    void TearDown() override
    {
        _medicines.reset();
    }
    // A catalogue that has loaded nothing yet, as in a new run.
    void freshCatalogue()
    {
        _medicines = std::make_unique<MedicineDatabaseService>(MedicineDatabaseService::Deps{
            *opener, [](const QString &c) { return c == QLatin1String("Square Pharmaceuticals"); },
            dir.file(QStringLiteral("assets"))});
    }
    MedicineDatabaseService &medicines() { return *_medicines; }
    void writeCatalogue(const QJsonObject &root)
    {
        writeText(QJsonDocument(root).toJson());
    }
    void writeText(const QByteArray &bytes)
    {
        QFile f(dir.file(QStringLiteral("assets/medicine_db/medex_comprehensive_data.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void enrich(const std::vector<MedicineData> &rows)
    {
        auto box = run(opener->open<MedicineData>(QStringLiteral("enriched_medicine_db")));
        int k = 0;
        for (const auto &r : rows)
            run(box->put(k++, std::make_shared<MedicineData>(r)));
    }
    void loadStandard()
    {
        writeCatalogue(QJsonObject{
            {QStringLiteral("generics_allopathic"),
             QJsonArray{row("Napa", "Paracetamol", "500 mg", "Beximco Pharmaceuticals"),
                        row("Ace", "Paracetamol", "500 mg", "Square Pharmaceuticals"),
                        row("Napa Extra", "Paracetamol + Caffeine", "500 mg+65 mg", "Beximco Pharmaceuticals"),
                        row("Paracetamol", "Paracetamol", "", "", "Generic"),
                        row("Fexo", "Fexofenadine Hydrochloride", "120 mg", "Square Pharmaceuticals"),
                        row(" napa ", "Paracetamol", "120 mg/5 ml", "Beximco Pharmaceuticals"),
                        row("Amlodipine + Losartan", "Amlodipine, Losartan", "5/50", "Acme", "Brand")}},
            {QStringLiteral("herbal"), QJsonArray{row("Tulsi", "Ocimum", "", "Hamdard")}},
            {QStringLiteral("version"), 3}});
        run(medicines().loadDatabase());
    }

    test::TempDir dir;
    hoardex::HoardexImpl engine;
    std::unique_ptr<SafeHoardex> opener;

private:
    std::unique_ptr<MedicineDatabaseService> _medicines;
};

TEST_F(MedicineDatabaseTest, QueriesBeforeLoadAreEmptyAndDoNotLoad)
{
    loadStandard();
    freshCatalogue();
    EXPECT_TRUE(medicines().searchUnified(QStringLiteral("napa")).empty());
    EXPECT_TRUE(medicines().getAllMedicines().empty());
    EXPECT_TRUE(medicines().topBrandNames(10).isEmpty());
    EXPECT_FALSE(medicines().isLoaded());
}

TEST_F(MedicineDatabaseTest, FileRowsThenNewEnrichedRowsOnce)
{
    enrich({MedicineData("Tablet", "NAPA", "PARACETAMOL", "500 MG", "Other", "Brand"),  // same key as a file row
            MedicineData("Tablet", "Renova", "Paracetamol", "665 mg", "Opsonin", "Brand"),
            MedicineData("Tablet", "Renova", "Paracetamol", "665 mg", "Someone", "Brand")});
    loadStandard();
    const Rows all = medicines().getAllMedicines();
    ASSERT_EQ(all.size(), 9u);
    EXPECT_EQ(all.front().medicineName, QStringLiteral("Napa"));  // "generics_allopathic" first
    EXPECT_EQ(all[7].medicineName, QStringLiteral("Tulsi"));
    EXPECT_EQ(all.back().company, QStringLiteral("Opsonin"));  // the first of equal enriched rows
    run(medicines().reloadEnrichedData());
    EXPECT_EQ(medicines().getAllMedicines().size(), 9u);
}

TEST_F(MedicineDatabaseTest, BadFileLeavesOnlyEnrichedRowsAndIsNotRetried)
{
    // Each bad file with the reason that must reach the log from the worker that parsed it.
    const std::pair<QByteArray, const char *> bad[] = {
        {"{not json", "medicine database: "},
        {"[1,2]", "not a JSON object"},
        {"{\"generics_allopathic\": 5}", "\"generics_allopathic\" is not a list"},
        {"{\"a\": [1]}", "a row is not an object"},
        {"{\"a\": [{\"medicine_name\": 7}]}", "\"medicine_name\""}};
    for (const auto &[text, reason] : bad) {
        freshCatalogue();
        writeText(text);
        enrich({MedicineData("Tablet", "Renova", "Paracetamol", "665 mg", "Opsonin", "Brand")});
        test::LogCapture log;
        run(medicines().loadDatabase());
        const QString line = log.lines().filter(QStringLiteral("Error loading medicine database: ")).join(QLatin1Char('\n'));
        EXPECT_TRUE(line.contains(QLatin1String(reason))) << text.constData() << " logged: " << line.toStdString();
        EXPECT_EQ(medicines().getAllMedicines().size(), 1u) << text.constData();
        loadStandard();  // the catalogue is present: nothing reloads
        EXPECT_EQ(medicines().getAllMedicines().size(), 1u) << text.constData();
    }
}

TEST_F(MedicineDatabaseTest, SearchesRankPrefixesThenReferenceManufacturer)
{
    loadStandard();
    EXPECT_TRUE(medicines().searchByMedicineName(QString()).empty());
    // Brand-name prefix first; among prefixes the reference manufacturer's rows lead.
    const QStringList byBrand = brands(medicines().searchByMedicineName(QStringLiteral("napa")));
    ASSERT_GE(byBrand.size(), 2);
    EXPECT_EQ(byBrand.mid(0, 2), (QStringList{QStringLiteral("Napa"), QStringLiteral("Napa Extra")}));
    EXPECT_FALSE(byBrand.contains(QStringLiteral("Fexo")));

    const Rows byGeneric = medicines().searchByGenericName(QStringLiteral("paracet"));
    ASSERT_FALSE(byGeneric.empty());
    EXPECT_EQ(byGeneric.front().company, QStringLiteral("Square Pharmaceuticals"));  // Ace: prefix + reference

    const QStringList unified = brands(medicines().searchUnified(QStringLiteral("fexo")));
    ASSERT_FALSE(unified.isEmpty());
    EXPECT_EQ(unified.front(), QStringLiteral("Fexo"));
}

// Rows as readable lines, so that a mismatch shows which rows differ.
std::vector<std::string> lines(const Rows &rows)
{
    std::vector<std::string> out;
    for (const auto &r : rows)
        out.push_back(QStringList{r.medicineName, r.genericName, r.powerStrength, r.company}.join(QLatin1Char('|')).toStdString());
    return out;
}

// The searches score each distinct text once; this is the plain procedure they must match:
// fuzzy candidates over every row, then the tiers, then the first 20.
Rows referenceSearch(const Rows &all, const QString &query, bool byBrand, bool byGeneric, double minScore, int cap)
{
    const std::function<QStringList(const MedicineData &)> texts = [&](const MedicineData &m) {
        QStringList out;
        if (byBrand)
            out << m.medicineName.toLower();
        if (byGeneric)
            out << m.genericName.toLower();
        return out;
    };
    Rows found = FuzzySearchService::fuzzySearch(query, all, texts, minScore, cap);
    const QString q = query.toLower();
    auto tiers = [&](const MedicineData &m) {
        QList<bool> t;
        if (byBrand)
            t << m.medicineName.toLower().startsWith(q);
        if (byGeneric)
            t << m.genericName.toLower().startsWith(q);
        t << (m.company == QLatin1String("Square Pharmaceuticals"));
        return t;
    };
    std::stable_sort(found.begin(), found.end(), [&](const MedicineData &a, const MedicineData &b) {
        const QList<bool> x = tiers(a), y = tiers(b);
        for (qsizetype i = 0; i < x.size(); ++i)
            if (x[i] != y[i])
                return x[i];
        return false;
    });
    if (found.size() > 20)
        found.resize(20);
    return found;
}

TEST_F(MedicineDatabaseTest, SearchesMatchThePlainProcedureOnAGeneratedCatalogue)
{
    // Repeated names in mixed case and blanks, texts outside ASCII (whose letters lower-case
    // differently one by one), empty names, and rows that only the enriched box adds.
    const char *const stems[] = {"Napa", "NAPA ", "Ace", "Fexo", "Seclo", "Ästhe", "İnox", "নাপা", "Ｎapa", "",
                                 "Amlo Plus Extended Release", "Xcel", "Max", "Paracetamol", "Piracet", "Zxyw",
                                 "Kxauvwxyzq"};
    const char *const generics[] = {"Paracetamol", "Paracetamol + Caffeine", "Fexofenadine Hydrochloride", "Amlodipine",
                                    "Amlodipine, Losartan", "Omeprazole", "Ästhetin", "প্যারাসিটামল", "", " Omeprazole ",
                                    "Piracetam"};
    const char *const companies[] = {"Square Pharmaceuticals", "Beximco", "Acme", ""};
    std::mt19937 rng(7);
    QJsonArray rows;
    std::vector<MedicineData> enriched;
    for (int i = 0; i < 2500; ++i) {
        const QString brand = QString::fromUtf8(stems[rng() % std::size(stems)]) +
                              QString::fromLatin1("abcdefghijklmnopqrstuvwxyz").mid(int(rng() % 26), int(rng() % 3));
        const QString generic = QString::fromUtf8(generics[rng() % std::size(generics)]);
        const QString company = QString::fromUtf8(companies[rng() % std::size(companies)]);
        const QString strength = QStringLiteral("%1 mg").arg(i);
        if (i % 50 == 0)
            enriched.emplace_back(QStringLiteral("Tablet"), brand + QStringLiteral(" ER"), generic, strength, company,
                                  QStringLiteral("Brand"));
        rows.append(QJsonObject{{QStringLiteral("medicine_name"), brand},
                                {QStringLiteral("generic_name"), generic},
                                {QStringLiteral("power_strength"), strength},
                                {QStringLiteral("company"), company},
                                {QStringLiteral("category"), QStringLiteral("Brand")},
                                {QStringLiteral("dosage_form"), QStringLiteral("Tablet")}});
    }
    enrich(enriched);
    writeCatalogue(QJsonObject{{QStringLiteral("generics_allopathic"), rows}});
    run(medicines().loadDatabase());
    ASSERT_EQ(medicines().getAllMedicines().size(), 2550u);

    QStringList queries;
    // Every keystroke of words that hit prefixes, inner text, typos, and texts longer than
    // eight letters (where the edit distance needs the first two letters).
    for (const char *word : {"napa er", "fexofendine", "paracetamol caffeine", "amlo plus", "xcelz", "ästhe", "নাপা"}) {
        const QString w = QString::fromUtf8(word);
        for (qsizetype n = 1; n <= w.size(); ++n)
            queries << w.left(n);
    }
    // Upper case, blanks, queries that contain whole names (three letters is the least that
    // counts), full-width and dotted letters, and edit distances that score exactly the
    // least kept: "zabc" against "zxyw" 25, "kxabcdefgh" against "kxauvwxyzq" 30.
    for (const char *q : {"NAPA", " ", "  napa", "nap a", "xnapax", "paracetamolx", "max", "maxim", "acetaminophen", "İ",
                          "i̇nox", "Ｎ", "ER", "z", "zabc", "kxabcdefgh"})
        queries << QString::fromUtf8(q);

    for (const QString &q : queries) {
        EXPECT_EQ(lines(medicines().searchByMedicineName(q)),
                  lines(referenceSearch(medicines().getAllMedicines(), q, true, false, 30, 30)))
            << "brand: " << q.toStdString();
        EXPECT_EQ(lines(medicines().searchByGenericName(q)),
                  lines(referenceSearch(medicines().getAllMedicines(), q, false, true, 30, 30)))
            << "generic: " << q.toStdString();
        EXPECT_EQ(lines(medicines().searchUnified(q)),
                  lines(referenceSearch(medicines().getAllMedicines(), q, true, true, 25, 50)))
            << "unified: " << q.toStdString();
    }
}

TEST_F(MedicineDatabaseTest, BrandsOfAGenericAndOfItsCombinations)
{
    loadStandard();
    EXPECT_EQ(brands(medicines().getBrandsByGenericName(QStringLiteral(" PARACETAMOL "))),
              (QStringList{QStringLiteral("Napa"), QStringLiteral("Ace"), QStringLiteral(" napa ")}));
    // A generic with brands of its own gives only those ...
    EXPECT_EQ(medicines().getBrandsByGenericPrefix(QStringLiteral("paracetamol")).size(), 3u);
    // ... one without any gives the combinations that begin with it and a blank or comma.
    EXPECT_EQ(brands(medicines().getBrandsByGenericPrefix(QStringLiteral("amlodipine"))),
              QStringList{QStringLiteral("Amlodipine + Losartan")});
    EXPECT_TRUE(medicines().getBrandsByGenericPrefix(QStringLiteral("  ")).empty());
}

TEST_F(MedicineDatabaseTest, ReferenceRowsAndDistinctBrandNames)
{
    loadStandard();
    EXPECT_EQ(brands(medicines().getReferenceMedicines()),
              (QStringList{QStringLiteral("Ace"), QStringLiteral("Fexo")}));
    EXPECT_EQ(brands(medicines().getReferenceMedicinesByGenerics({QStringLiteral(" paracetamol")})),
              QStringList{QStringLiteral("Ace")});
    EXPECT_EQ(medicines().topBrandNames(3),
              (QStringList{QStringLiteral("Napa"), QStringLiteral("Ace"), QStringLiteral("Napa Extra")}));
    EXPECT_EQ(medicines().topBrandNames(100).count(QStringLiteral("Napa")), 1);
}

TEST_F(MedicineDatabaseTest, AlternativesByManufacturer)
{
    writeCatalogue(QJsonObject{
        {QStringLiteral("a"),
         QJsonArray{row("Napa", "Paracetamol", "500 mg", "Beximco"), row("NAPA", "Paracetamol", "120 mg", "Beximco"),
                    row("Xcel", "Paracetamol", "500 mg", "Beximco"), row("Ace", "Paracetamol", "500 mg", "Square"),
                    row("Ace Plus", "Paracetamol + Caffeine", "", "Square"), row("Fast", "Paracetamol", "", "  "),
                    row("Tamen", "Paracetamol Extended", "", "Square"),
                    row("Combo2", "Caffeine + Paracetamol", "", "Acme"),
                    row("Combo3", "Paracetamol + Caffeine + Aspirin", "", "Acme")}}});
    run(medicines().loadDatabase());
    MedicineDatabaseService &service = medicines();
    const auto single = run(service.getAllSimilarMedicinesByManufacturer(QStringLiteral("napa"), QStringLiteral("Paracetamol")));
    ASSERT_EQ(single.size(), 3);
    EXPECT_EQ(single[0].first, QStringLiteral("Beximco"));
    EXPECT_EQ(brands(single[0].second), QStringList{QStringLiteral("Xcel")});  // no "Napa" in any case
    EXPECT_EQ(brands(single[1].second),
              (QStringList{QStringLiteral("Ace"), QStringLiteral("Ace Plus"), QStringLiteral("Tamen")}));

    const auto combo = run(service.getAllSimilarMedicinesByManufacturer(QStringLiteral("x"), QStringLiteral("paracetamol + caffeine")));
    QStringList names;
    for (const auto &[company, rows] : combo)
        names << brands(rows);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Ace Plus"), QStringLiteral("Combo2")}));
    EXPECT_TRUE(run(service.getAllSimilarMedicinesByManufacturer(QStringLiteral("x"), QString())).isEmpty());
}

} // namespace
