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

    // The drug entries of the file under `dataRoot` ("assets/..." is relative to it); an
    // empty list when it is missing, not JSON or not a list. Never fails.
    static QCoro::Task<QJsonArray> loadCdssDrugDatabase(QString dataRoot = defaultDataRoot());

    // The folder of the running program.
    static QString defaultDataRoot();
};

} // namespace orvanta
