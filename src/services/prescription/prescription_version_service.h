#pragma once
// A short amendment history per stored prescription: each recordVersion appends a snapshot
// that the caller made, and only the last ten entries are kept. The history lives in the
// signed-in doctor's encrypted box "prescription_versions" (key: the prescription's record
// id; value: the JSON text of the list of amendments, oldest first).
//
// Numbers: one more than the newest kept entry, so they never repeat once older entries are
// dropped (a history of twelve updates keeps 3..12). An unreadable history reads as empty and
// the next entry is number 1, replacing it.
//
// No operation throws: a failure (nobody signed in, the box cannot be opened or written) is
// logged and leaves the stored history as it was. The box is opened on first use when init()
// has not run. An operation binds to the doctor signed in when it starts. Event loop only; a
// history's read and its new value are handed to the store without a wait between them, so
// overlapping calls never lose an entry.

#include "models/prescription/prescription_amendment.h"
#include "services/prescription/doctor_box.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace orvanta {

class PrescriptionVersionService
{
public:
    static constexpr int kMaxVersions = 10;

    struct Deps
    {
        // The doctor's "prescription_versions" box.
        DoctorBox<QString> box;
        // The signed-in doctor's id, or nullopt.
        std::function<std::optional<QString>()> doctorId;
        // Local time; the timestamp of a new entry.
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };

    explicit PrescriptionVersionService(Deps deps);

    // Opens the signed-in doctor's box; a failure is logged.
    QCoro::Task<void> init();
    // Appends one amendment to the history of `prescriptionId`.
    QCoro::Task<void> recordVersion(QString prescriptionId, QJsonObject snapshot, QString summary);
    // Deletes the history of `prescriptionId`; an id without one is no error.
    QCoro::Task<void> clearHistory(QString prescriptionId);

    // The kept history of `prescriptionId`, oldest first; empty when it has none, when it is
    // unreadable, or while the signed-in doctor's box is shut.
    QList<PrescriptionAmendment> history(const QString &prescriptionId) const;

private:
    // The doctor's open box, opening it when shut; throws when nobody is signed in or it fails.
    QCoro::Task<DoctorBox<QString>::BoxPtr> _ensuredBox(QString doctorId);
    static QList<PrescriptionAmendment> _loadVersions(const hoardex::Box<QString> &box, const QString &id);

    Deps _deps;
};

} // namespace orvanta
