#pragma once
// The backend's id of a prescription's patient, which the upload body must carry: the local
// internal id when it is the server's, else an exact match of the display id among the
// backend's search results. Found ids are remembered for the life of the object. A patient
// still under a temporary offline id has none yet. Event loop thread only.

#include "models/prescription/saved_prescription.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace orvanta {

class ApiService;

class ServerPatientIds
{
public:
    struct Deps
    {
        ApiService *api = nullptr;
    };

    explicit ServerPatientIds(Deps deps);

    // The server's id of the prescription's patient, or nothing (never a guess by phone or
    // name). A 401 answer to the search drops the stored token. Never fails.
    QCoro::Task<std::optional<QString>> ensurePatientOnServer(std::shared_ptr<SavedPrescription> p);

private:
    Deps _deps;
    // Trimmed display id -> the server's id.
    QHash<QString, QString> _serverPatientIds;
};

} // namespace orvanta
