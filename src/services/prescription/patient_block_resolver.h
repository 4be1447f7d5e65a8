#pragma once
// Brings the workspace's patient block in step with the patient register and the backend once
// the patient has an id (an appointment's patient just created, or a patient opened by id):
// the display id and the local record's key become the block's ids, blanks are filled from
// the stored record, and the backend's copy of the patient is fetched, kept in the register
// and fills the blanks that are left.
//
// What the doctor typed wins: a value already in the block is never replaced by a stored or
// fetched one (the age excepted, see below), and the e-mail, occupation and referrer stay as
// they are. A patient the backend does not know, a refused request or no network leave the
// block as it was. Late answers reach only a workspace that still lives. Event loop only.

#include "models/patient/saved_patient.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class PrescriptionWorkspaceState;

class PatientBlockResolver
{
public:
    struct Deps
    {
        // The register's record under a key or a display id; null when none or the register
        // is not open.
        std::function<std::shared_ptr<const SavedPatient>(QString id)> findStored;
        // The backend's patient for an id (ApiService::getPatientByPatientId); none when it
        // does not know him or cannot be asked.
        std::function<QCoro::Task<std::optional<QJsonObject>>(QString id)> fetchPatient;
        // Keeps the backend's patient in the register; may be empty.
        std::function<QCoro::Task<void>(QJsonObject patient)> savePatient;
    };

    explicit PatientBlockResolver(Deps deps);

    // For a block with a patient id found in the register: takes the record's display id and
    // key, fills blanks from it (its age replaces the block's when it has one), then refreshes
    // from the backend by the record's key, else the patient id. Nothing for a block without
    // id or a patient the register does not hold. Completes after the refresh.
    QCoro::Task<void> resolveDisplayId(QPointer<PrescriptionWorkspaceState> state) const;
    // Fetches the patient by `id`, keeps him in the register and fills the block's blanks. The
    // block's age stays when the backend has none, or only whole years where the block's is
    // more precise (months or days). Never throws.
    QCoro::Task<void> refreshFromBackend(QPointer<PrescriptionWorkspaceState> state, QString id) const;

private:
    // Shared with operations that outlive this object.
    std::shared_ptr<const Deps> _deps;
};

} // namespace orvanta
