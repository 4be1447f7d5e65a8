#pragma once
// The doctor's medicine groups (named sets of medicine lines added in one step), in his
// encrypted box "medicine_groups", keyed by group id.
//
// Groups kept in the one shared box of versions before boxes were per doctor are adopted
// only by their owner: the doctor who was given the pre-isolation prescriptions. Anyone else
// leaves the shared file where it is (logged). Event loop thread only.

#include "models/medicine/medicine_group.h"
#include "services/medicine/medicine_store_deps.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class MedicineGroupService
{
public:
    using GroupPtr = std::shared_ptr<MedicineGroup>;
    using Items = QList<std::shared_ptr<MedicineGroupItem>>;

    struct Deps
    {
        MedicineStoreDeps store;
        // The doctor the pre-isolation data went to; nothing when that was never recorded.
        std::function<std::optional<QString>()> preIsolationOwner;
    };

    explicit MedicineGroupService(Deps deps);
    MedicineGroupService(const MedicineGroupService &) = delete;
    MedicineGroupService &operator=(const MedicineGroupService &) = delete;

    // Opens the signed-in doctor's groups (adopting his pre-isolation groups once).
    QCoro::Task<void> initialize();
    // Highest score first, equal scores by name ignoring case. Throws std::logic_error
    // "MedicineGroupService not initialised. Call initialize() first." before initialize.
    QList<GroupPtr> getAllGroups() const;
    QCoro::Task<GroupPtr> createGroup(Items medicines, QString name, qint64 score, QString type);
    QCoro::Task<void> updateGroup(GroupPtr group);
    QCoro::Task<void> deleteGroup(QString id);
    // Sign-out: forgets the held box without closing it.
    void reset();

private:
    using GroupBox = hoardex::Box<MedicineGroup>;
    std::shared_ptr<GroupBox> box() const;
    QCoro::Task<void> adoptPreIsolationBox(QString boxName, QString doctorId);

    Deps _deps;
    DoctorStoreBox<MedicineGroup> _box;
    bool _initialized = false;
};

} // namespace orvanta
