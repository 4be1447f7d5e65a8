#pragma once
// The medicine catalogue of the whole process: the rows of the shipped catalogue file
// "medicine_db/medex_comprehensive_data.json" in file order, then the rows the drug
// enrichment stored in the box "enriched_medicine_db" that the file does not already hold
// (same generic, brand and strength, ignoring letter case).
//
// Queries never load: before the first load ends they give empty results. Fuzzy searches
// score each distinct lower-case brand and generic text once per query (MedicineSearchIndex)
// and then rank every row; the other lookups scan the list. Event loop thread only, except
// the decoding of the file, which runs on a worker.

#include "models/medicine/medicine_data.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace orvanta {

class MedicineDatabaseService
{
public:
    using Rows = std::vector<MedicineData>;
    using ManufacturerGroups = QList<QPair<QString, Rows>>;  // in order of first occurrence

    static constexpr const char *kDataFile = "medicine_db/medex_comprehensive_data.json";
    static constexpr const char *kEnrichedBox = "enriched_medicine_db";
    static constexpr int kResultLimit = 20;

    // Loads once per process; a missing or bad file leaves an empty catalogue (logged), and
    // the enriched rows are merged in both cases.
    static QCoro::Task<void> loadDatabase();
    // Loads when absent, else merges the enriched box again (only new rows are added).
    static QCoro::Task<void> reloadEnrichedData();

    static bool isLoaded();
    static Rows getAllMedicines();
    static Rows searchByMedicineName(const QString &query);
    static Rows searchByGenericName(const QString &query);
    static Rows searchUnified(const QString &query);
    static Rows getBrandsByGenericName(const QString &genericName);
    static Rows getBrandsByGenericPrefix(const QString &text);
    static Rows getReferenceMedicines();
    static Rows getReferenceMedicinesByGenerics(const QStringList &genericNames);
    static QStringList topBrandNames(int limit);

    // Other brands of the same generic (or the same combination), grouped by manufacturer.
    QCoro::Task<ManufacturerGroups> getAllSimilarMedicinesByManufacturer(QString medicineName, QString genericName);

    // The rows of a catalogue file's text; throws FormatError on any fault of its shape.
    static Rows parseMedicineJson(const QString &text);

    // Whether a manufacturer is the doctor's preferred reference manufacturer (set by the
    // settings service at start-up; none: no manufacturer is).
    static void setReferenceManufacturerTest(std::function<bool(const QString &company)> test);
    // Tests: forget the catalogue.
    static void resetForTesting();
};

} // namespace orvanta
