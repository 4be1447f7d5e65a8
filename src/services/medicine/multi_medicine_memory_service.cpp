#include "services/medicine/multi_medicine_memory_service.h"

#include "models/auth/cached_credentials.h"
#include "models/json_error.h"
#include "services/medicine/dose_memory_service.h"

#include <QDebug>
#include <QSet>

#include <algorithm>

namespace orvanta {

namespace {

using hoardex::HoardexKey;
using hoardex::HoardexValue;
using Kind = hoardex::HoardexValue::Kind;

// The longest text key a box stores.
constexpr int kMaxKeyBytes = 255;

QString indexKey(const QString &companionId) { return QStringLiteral("index_") + companionId; }
QString genericKey(const QString &generic) { return QStringLiteral("generic_") + generic.toLower(); }

// The index keys a primary's combinations are listed under.
QSet<QString> indexKeysOf(const QList<MultiMedicineMemory> &list)
{
    QSet<QString> keys;
    for (const MultiMedicineMemory &m : list) {
        for (const CombinedMedicineEntry &e : m.combinedMedicines)
            keys.insert(indexKey(e.id));
        keys.insert(genericKey(m.primaryGeneric));
    }
    return keys;
}

} // namespace

MultiMedicineMemoryService::MultiMedicineMemoryService(MedicineStoreDeps deps)
    : _deps(std::move(deps)), _box(box_names::kMultiMedicineMemory, &_deps)
{}

QCoro::Task<void> MultiMedicineMemoryService::init()
{
    auto opening = _box.open();
    co_await opening;
}

QList<MultiMedicineMemory> MultiMedicineMemoryService::readList(const ValueBox &box, const QString &key) const
{
    const HoardexValue value = box.get(HoardexKey(key));
    QList<MultiMedicineMemory> out;
    if (value.isNull())
        return out;
    const auto fail = [&key](const QString &why) -> void {
        throw FormatError(QStringLiteral("MultiMedicineMemoryService: the value under \"%1\" %2").arg(key, why));
    };
    if (value.kind() != Kind::List)
        fail(QStringLiteral("is not a list of combinations"));
    for (const HoardexValue &item : value.toList().items) {
        if (item.kind() != Kind::Map)
            fail(QStringLiteral("holds an element that is not a combination"));
        try {
            out.append(MultiMedicineMemory::fromMap(CachedCredentialsAdapter::toJson(item).toObject(), _deps.now()));
        } catch (const FormatError &e) {
            fail(QStringLiteral("cannot be read: ") + e.message());
        }
    }
    return out;
}

QStringList MultiMedicineMemoryService::readIds(const ValueBox &box, const QString &key) const
{
    const HoardexValue value = box.get(HoardexKey(key));
    QStringList ids;
    if (value.isNull())
        return ids;
    if (value.kind() == Kind::StringList)
        return value.toStringList();
    if (value.kind() == Kind::List) {
        for (const HoardexValue &v : value.toList().items) {
            if (v.kind() != Kind::String)
                throw FormatError(
                    QStringLiteral("MultiMedicineMemoryService: the list under \"%1\" holds a value that is not text")
                        .arg(key));
            ids.append(v.toString());
        }
        return ids;
    }
    throw FormatError(
        QStringLiteral("MultiMedicineMemoryService: the value under \"%1\" is not a list of ids").arg(key));
}

QCoro::Task<void> MultiMedicineMemoryService::writeList(std::shared_ptr<ValueBox> box, QString key,
                                                        QList<MultiMedicineMemory> list)
{
    hoardex::ValueList items;
    for (const MultiMedicineMemory &m : list)
        items.items.push_back(CachedCredentialsAdapter::fromJson(m.toMap()));
    auto put = box->put(HoardexKey(key), HoardexValue(std::move(items)));
    co_await put;
}

QCoro::Task<void> MultiMedicineMemoryService::setIndexed(std::shared_ptr<ValueBox> box, QString key, QString primaryId,
                                                         bool listed)
{
    if (key.toUtf8().size() > kMaxKeyBytes) {
        qWarning().noquote() << "MultiMedicineMemoryService.index: a companion id too long for a key is not indexed";
        co_return;
    }
    QStringList ids = readIds(*box, key);
    if (listed == ids.contains(primaryId))
        co_return;
    if (listed)
        ids.append(primaryId);
    else
        ids.removeAll(primaryId);
    if (ids.isEmpty()) {
        auto removal = box->remove(HoardexKey(key));
        co_await removal;
        co_return;
    }
    auto put = box->put(HoardexKey(key), ids);
    co_await put;
}

QCoro::Task<void> MultiMedicineMemoryService::reindex(std::shared_ptr<ValueBox> box, QString primaryId,
                                                      QList<MultiMedicineMemory> before,
                                                      QList<MultiMedicineMemory> after)
{
    const QSet<QString> wanted = indexKeysOf(after);
    // Added in the order the companions stand, as the lists were always built.
    for (const MultiMedicineMemory &m : after) {
        for (const CombinedMedicineEntry &e : m.combinedMedicines) {
            auto add = setIndexed(box, indexKey(e.id), primaryId, true);
            co_await add;
        }
        auto add = setIndexed(box, genericKey(m.primaryGeneric), primaryId, true);
        co_await add;
    }
    for (const QString &key : indexKeysOf(before)) {
        if (wanted.contains(key))
            continue;
        auto drop = setIndexed(box, key, primaryId, false);
        co_await drop;
    }
}

QCoro::Task<QList<MultiMedicineMemory>> MultiMedicineMemoryService::getCombinationsForMedicine(QString primaryId)
{
    auto opening = _box.open();
    auto box = co_await opening;
    co_return readList(*box, DoseMemoryService::_getMedicineKey(primaryId));
}

QCoro::Task<void> MultiMedicineMemoryService::saveCombination(MultiMedicineMemory memory)
{
    auto opening = _box.open();
    auto box = co_await opening;
    const QString key = DoseMemoryService::_getMedicineKey(memory.primaryId);
    const QList<MultiMedicineMemory> before = readList(*box, key);
    QList<MultiMedicineMemory> list;
    for (const MultiMedicineMemory &m : before)
        list.append(m.copyWith(false));
    const auto same = std::find_if(list.begin(), list.end(), [&memory](const MultiMedicineMemory &m) {
        return MultiMedicineMemory::sameCombination(m.combinedMedicines, memory.combinedMedicines);
    });
    if (same == list.end()) {
        list.prepend(memory.copyWith(true));
        if (list.size() > kMaxCombinations)
            list.removeLast();
    } else {
        *same = memory.copyWith(true, _deps.now());
    }
    auto write = writeList(box, key, list);
    co_await write;
    auto index = reindex(box, memory.primaryId, before, list);
    co_await index;
}

QCoro::Task<QList<MultiMedicineMemory>> MultiMedicineMemoryService::getAllCombinations()
{
    auto opening = _box.open();
    auto box = co_await opening;
    QList<MultiMedicineMemory> all;
    for (const HoardexKey &key : box->keyList())
        if (key.isString() && key.toString().startsWith(QLatin1String("med_")))
            all.append(readList(*box, key.toString()));
    std::stable_sort(all.begin(), all.end(),
                     [](const MultiMedicineMemory &a, const MultiMedicineMemory &b) { return a.savedAt > b.savedAt; });
    co_return all;
}

QCoro::Task<void> MultiMedicineMemoryService::setAsDefault(QString primaryId, MultiMedicineMemory combination)
{
    auto opening = _box.open();
    auto box = co_await opening;
    const QString key = DoseMemoryService::_getMedicineKey(primaryId);
    QList<MultiMedicineMemory> list = readList(*box, key);
    for (MultiMedicineMemory &m : list)
        m.isDefault = MultiMedicineMemory::sameCombination(m.combinedMedicines, combination.combinedMedicines);
    auto write = writeList(box, key, list);
    co_await write;
}

QCoro::Task<void> MultiMedicineMemoryService::removeDefault(QString primaryId)
{
    auto opening = _box.open();
    auto box = co_await opening;
    const QString key = DoseMemoryService::_getMedicineKey(primaryId);
    QList<MultiMedicineMemory> list = readList(*box, key);
    for (MultiMedicineMemory &m : list)
        m.isDefault = false;
    auto write = writeList(box, key, list);
    co_await write;
}

QCoro::Task<void> MultiMedicineMemoryService::deleteCombination(QString primaryId, MultiMedicineMemory combination)
{
    auto opening = _box.open();
    auto box = co_await opening;
    const QString key = DoseMemoryService::_getMedicineKey(primaryId);
    const QList<MultiMedicineMemory> before = readList(*box, key);
    QList<MultiMedicineMemory> list = before;
    list.removeIf([&combination](const MultiMedicineMemory &m) {
        return MultiMedicineMemory::sameCombination(m.combinedMedicines, combination.combinedMedicines);
    });
    auto write = writeList(box, key, list);
    co_await write;
    auto index = reindex(box, primaryId, before, list);
    co_await index;
}

QCoro::Task<std::optional<MultiMedicineMemory>> MultiMedicineMemoryService::getDefaultCombination(QString medicineId,
                                                                                                  QString genericName)
{
    auto opening = _box.open();
    auto box = co_await opening;
    for (const MultiMedicineMemory &m : readList(*box, DoseMemoryService::_getMedicineKey(medicineId)))
        if (m.isDefault)
            co_return m;
    for (const QString &primary : readIds(*box, indexKey(medicineId)))
        for (const MultiMedicineMemory &m : readList(*box, DoseMemoryService::_getMedicineKey(primary)))
            if (m.isDefault && m.containsMedicine(medicineId))
                co_return m;
    if (genericName.isEmpty())
        co_return std::nullopt;
    for (const QString &primary : readIds(*box, genericKey(genericName)))
        for (const MultiMedicineMemory &m : readList(*box, DoseMemoryService::_getMedicineKey(primary)))
            if (m.isDefault && m.containsMedicine(genericName))
                co_return m;
    co_return std::nullopt;
}

QCoro::Task<QStringList> MultiMedicineMemoryService::indexEntries(QString key)
{
    auto opening = _box.open();
    auto box = co_await opening;
    co_return readIds(*box, key);
}

} // namespace orvanta
