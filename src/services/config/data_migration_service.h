#pragma once
// Copies the record-store files of older installations (kept in the documents folder) into the
// application-support folder once per installation. The marker ".migration_complete" in the
// application-support folder says it has been done; the old files stay where they were.

#include <QCoro/QCoroTask>

namespace orvanta {

class DataMigrationService
{
public:
    static constexpr const char *kMarkerFileName = ".migration_complete";

    // True when files were copied in this call. Never fails: errors are logged, and a failure
    // before the marker is written leaves the copy to the next start.
    static QCoro::Task<bool> migrateFromDocumentsIfNeeded();
};

} // namespace orvanta
