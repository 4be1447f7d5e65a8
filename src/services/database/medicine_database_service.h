#pragma once
// The medicine catalogue of the whole process: the rows of the shipped catalogue file
// "medicine_db/medex_comprehensive_data.json" in file order, then the rows the drug
// enrichment stored in the box "enriched_medicine_db" that the file does not already hold
// (same generic, brand and strength, ignoring letter case).
//
// Queries never load: before the first load ends they give empty results. Fuzzy searches
// score each distinct lower-case brand and generic text once per query (MedicineSearchIndex)
// and then rank every row; the other lookups scan the list. One per process, owned by the
// composition root. Event loop thread only, except the decoding of the file, which runs on a
// worker.

#include "models/medicine/medicine_data.h"
#include "utils/asset_bundle.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace orvanta {

class SafeHoardex;

class MedicineDatabaseService
{
public:
    using Rows = std::vector<MedicineData>;
    using ManufacturerGroups = QList<QPair<QString, Rows>>;  // in order of first occurrence

    static constexpr const char *kDataFile = "medicine_db/medex_comprehensive_data.json";
    static constexpr const char *kEnrichedBox = "enriched_medicine_db";
    static constexpr int kResultLimit = 20;

    struct Deps
    {
        // Opens the box of enriched rows.
        SafeHoardex &opener;
        // Whether a manufacturer is the doctor's preferred reference manufacturer; null: no
        // manufacturer is.
        std::function<bool(const QString &company)> isReferenceManufacturer;
        // The assets folder the catalogue file is read from.
        QString assets = AssetBundle::root();
    };
    explicit MedicineDatabaseService(Deps deps);
    ~MedicineDatabaseService();
    MedicineDatabaseService(const MedicineDatabaseService &) = delete;
    MedicineDatabaseService &operator=(const MedicineDatabaseService &) = delete;

    // Loads once; a missing or bad file leaves an empty catalogue (logged), and the enriched
    // rows are merged in both cases.
    QCoro::Task<void> loadDatabase();
    // Loads when absent, else merges the enriched box again (only new rows are added).
    QCoro::Task<void> reloadEnrichedData();

    bool isLoaded() const;
    Rows getAllMedicines() const;
    Rows searchByMedicineName(const QString &query) const;
    Rows searchByGenericName(const QString &query) const;
    Rows searchUnified(const QString &query) const;
    Rows getBrandsByGenericName(const QString &genericName) const;
    Rows getBrandsByGenericPrefix(const QString &text) const;
    Rows getReferenceMedicines() const;
    Rows getReferenceMedicinesByGenerics(const QStringList &genericNames) const;
    QStringList topBrandNames(int limit) const;

    // Other brands of the same generic (or the same combination), grouped by manufacturer.
    QCoro::Task<ManufacturerGroups> getAllSimilarMedicinesByManufacturer(QString medicineName, QString genericName);

    // The rows of a catalogue file's text; throws FormatError on any fault of its shape.
    static Rows parseMedicineJson(const QString &text);

    struct Catalogue;

private:
    enum class Tier {
        BrandPrefix,
        GenericPrefix,
        Reference
    };
    bool _isReference(const MedicineData &row) const;
    Rows _search(const QString &query, unsigned fields, double minScore, int cap,
                 std::initializer_list<Tier> tiers) const;
    QCoro::Task<void> _mergeEnrichedMedicines();

    Deps _deps;
    std::shared_ptr<Catalogue> _catalogue;
};

} // namespace orvanta
