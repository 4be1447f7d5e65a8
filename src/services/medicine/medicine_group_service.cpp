#include "services/medicine/medicine_group_service.h"

#include "services/database/safe_hoardex.h"
#include "services/medicine/plain_box_encryption.h"
#include "utils/error_text.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace orvanta {

MedicineGroupService::MedicineGroupService(Deps deps)
    : _deps(std::move(deps)), _box(box_names::kMedicineGroups, &_deps.store)
{}

std::shared_ptr<MedicineGroupService::GroupBox> MedicineGroupService::box() const
{
    auto b = _initialized ? _box.peek() : nullptr;
    if (!b)
        throw std::logic_error("MedicineGroupService not initialised. Call initialize() first.");
    return b;
}

void MedicineGroupService::reset()
{
    _box.forget();
    _initialized = false;
}

QCoro::Task<void> MedicineGroupService::initialize()
{
    if (_initialized && _box.peek())
        co_return;
    auto &engine = _deps.store.opener->engine();
    registerAdapterOnce<MedicineGroupItemAdapter>(engine);
    registerAdapterOnce<MedicineGroupAdapter>(engine);
    const auto doctor = _deps.store.doctor();
    const auto name = _box.currentName();
    if (doctor && name) {
        auto adopting = adoptPreIsolationBox(*name, *doctor);
        co_await adopting;
        QByteArray key;
        if (_deps.store.masterKey) {
            auto fetch = _deps.store.masterKey();
            key = co_await fetch;
        }
        const QString base = _box.baseName();
        auto moving = PlainBoxEncryption::migrate(
            *_deps.store.opener, *name, [opener = _deps.store.opener, base, doctor, key]() {
                return BoxCatalogue::open<hoardex::HoardexValue>(*opener, base, doctor, key);
            });
        co_await moving;
        // The move leaves the box open untyped; it is opened again as a box of groups.
        if (auto open = engine.getBoxWithoutCheckInternal(name->toLower()); open && open->isOpen()) {
            auto closing = open->close();
            co_await closing;
        }
    }
    auto opening = _box.open();
    auto groups = co_await opening;
    _initialized = true;
    qDebug().noquote() << QStringLiteral("MedicineGroupService.initialize: %1 group(s)").arg(groups->length());
}

QCoro::Task<void> MedicineGroupService::adoptPreIsolationBox(QString boxName, QString doctorId)
{
    const QString shared = QString::fromLatin1(box_names::kMedicineGroups);
    const auto home = _deps.store.opener->homePath();
    if (!home || boxName.compare(shared, Qt::CaseInsensitive) == 0)
        co_return;
    const QString oldPath = QDir(*home).filePath(shared + QStringLiteral(".hoardex"));
    const QString newPath = QDir(*home).filePath(boxName.toLower() + QStringLiteral(".hoardex"));
    const QString movingPath = QDir(*home).filePath(boxName.toLower() + QStringLiteral("_plain_moving.hoardex"));
    if (!QFileInfo::exists(oldPath) || QFileInfo(oldPath).size() == 0 || QFileInfo::exists(newPath)
        || QFileInfo::exists(movingPath))
        co_return;
    const auto owner = _deps.preIsolationOwner ? _deps.preIsolationOwner() : std::nullopt;
    if (!owner || *owner != doctorId) {
        qInfo().noquote() << "MedicineGroupService.adopt: pre-isolation groups left in place: not this doctor's";
        co_return;
    }
    try {
        if (auto open = _deps.store.opener->engine().getBoxWithoutCheckInternal(shared); open && open->isOpen()) {
            auto closing = open->close();
            co_await closing;
        }
        if (!PlainBoxEncryption::isPlainOnDisk(*_deps.store.opener, shared))
            throw std::runtime_error("the shared groups box is not a plain box");
        const qint64 size = QFileInfo(oldPath).size();
        // Set aside as this doctor's plain box; the move into his encrypted box follows.
        if (!QFile::rename(oldPath, movingPath))
            throw std::runtime_error("the shared groups box could not be moved");
        qInfo().noquote()
            << QStringLiteral("MedicineGroupService.adopt: adopted %1 B of pre-isolation groups").arg(size);
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineGroupService.adopt: skipped: " + QString::fromUtf8(e.what());
    }
}

QList<MedicineGroupService::GroupPtr> MedicineGroupService::getAllGroups() const
{
    QList<GroupPtr> out;
    for (const auto &g : box()->values())
        if (g)
            out.append(g);
    std::stable_sort(out.begin(), out.end(), [](const GroupPtr &a, const GroupPtr &b) {
        if (a->score != b->score)
            return a->score > b->score;
        return a->name.toLower() < b->name.toLower();
    });
    return out;
}

QCoro::Task<MedicineGroupService::GroupPtr> MedicineGroupService::createGroup(Items medicines, QString name,
                                                                              qint64 score, QString type)
{
    auto groups = box();
    const QDateTime now = _deps.store.now();
    auto group = std::make_shared<MedicineGroup>(QString::number(now.toMSecsSinceEpoch()), name, score, type, medicines,
                                                 now, now);
    auto put = groups->put(hoardex::HoardexKey(group->id), group);
    co_await put;
    qDebug().noquote() << "MedicineGroupService.createGroup: " + group->id;
    co_return group;
}

QCoro::Task<void> MedicineGroupService::updateGroup(GroupPtr group)
{
    auto groups = box();
    group->updatedAt = _deps.store.now();
    auto put = groups->put(hoardex::HoardexKey(group->id), group);
    co_await put;
    qDebug().noquote() << "MedicineGroupService.updateGroup: " + group->id;
}

QCoro::Task<void> MedicineGroupService::deleteGroup(QString id)
{
    auto groups = box();
    auto removal = groups->remove(hoardex::HoardexKey(id));
    co_await removal;
    qDebug().noquote() << "MedicineGroupService.deleteGroup: " + id;
}

} // namespace orvanta
