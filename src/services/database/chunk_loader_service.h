#pragma once
// Loads the clinical drug database file "assets/data/cdss_database.json" for the drug
// knowledge base. The file is large: it is decoded on a worker thread.

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QString>

namespace orvanta {

class ChunkLoaderService
{
public:
    ChunkLoaderService() = delete;

    static constexpr const char *kCdssDatabaseFile = "assets/data/cdss_database.json";

    // The drug entries of the file; an empty list when it is missing, not JSON or not a
    // list. Never fails.
    static QCoro::Task<QJsonArray> loadCdssDrugDatabase();

    // The folder the data files are read from: "assets/..." is relative to it. By default
    // the folder of the running program; tests point it elsewhere (empty restores it).
    static QString dataRoot();
    static void setDataRootForTesting(const QString &root);
};

} // namespace orvanta
