#include "services/medicine/dose_memory_service.h"

#include "models/auth/cached_credentials.h"
#include "models/json_error.h"
#include "models/medicine/schedules/base_schedule.h"

#include <QDebug>
#include <QJsonArray>

#include <algorithm>
#include <exception>

namespace orvanta {

namespace {

using hoardex::HoardexKey;
using hoardex::HoardexValue;
using Kind = hoardex::HoardexValue::Kind;

QString sanitized(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        const bool keep = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (!keep)
            c = QLatin1Char('_');
    }
    return out;
}

bool sameDose(const DoseMemory &a, const DoseMemory &b) { return a.dosage == b.dosage && a.advice == b.advice; }

void sortRanked(QList<DoseMemory> &list) { std::stable_sort(list.begin(), list.end(), &DoseMemory::ranksBefore); }

// A field of the pipe form counts when it exists, is not empty and is not "~".
std::optional<QString> field(const QStringList &fields, int index)
{
    if (index >= fields.size())
        return std::nullopt;
    const QString f = fields.at(index);
    if (f.isEmpty() || f == QLatin1String("~"))
        return std::nullopt;
    return f;
}

} // namespace

DoseMemoryService::DoseMemoryService(MedicineStoreDeps deps)
    : _deps(std::move(deps)), _box(box_names::kDoseMemory, &_deps)
{}

QString DoseMemoryService::_getMedicineKey(const QString &medicineId)
{
    return QStringLiteral("med_") + sanitized(medicineId);
}

QCoro::Task<std::shared_ptr<DoseMemoryService::ValueBox>> DoseMemoryService::openBox()
{
    bool opened = false;
    auto box = co_await _box.open(&opened);
    if (opened || _indexed != box.get()) {
        indexKeys(*box);
        if (opened)
            co_await migrateLegacyRecords(box);
    }
    co_return box;
}

void DoseMemoryService::indexKeys(const ValueBox &box)
{
    _keysByLower.clear();
    for (const HoardexKey &key : box.keyList())
        if (key.isString())
            _keysByLower[key.toString().toLower()].append(key.toString());
    _indexed = &box;
}

QCoro::Task<void> DoseMemoryService::init() { co_await openBox(); }

QList<DoseMemory> DoseMemoryService::readList(const ValueBox &box, const QString &key) const
{
    const HoardexValue value = box.get(HoardexKey(key));
    if (value.isNull())
        return {};
    const auto fail = [&key](const QString &why) {
        throw FormatError(QStringLiteral("DoseMemoryService: the value under \"%1\" %2").arg(key, why));
    };
    if (value.kind() != Kind::List)
        fail(QStringLiteral("is not a list of dose maps"));
    QList<DoseMemory> out;
    const QDateTime now = _deps.now();
    for (const HoardexValue &item : value.toList().items) {
        if (item.kind() != Kind::Map)
            fail(QStringLiteral("holds an element that is not a dose map"));
        try {
            out.append(DoseMemory::fromMap(CachedCredentialsAdapter::toJson(item).toObject(), now));
        } catch (const FormatError &e) {
            fail(QStringLiteral("cannot be read: ") + e.message());
        }
    }
    sortRanked(out);
    return out;
}

QCoro::Task<void> DoseMemoryService::writeList(std::shared_ptr<ValueBox> box, QString key, QList<DoseMemory> list)
{
    hoardex::ValueList items;
    for (const DoseMemory &d : list)
        items.items.push_back(CachedCredentialsAdapter::fromJson(d.toMap()));
    auto put = box->put(HoardexKey(key), HoardexValue(std::move(items)));
    co_await put;
    QStringList &same = _keysByLower[key.toLower()];
    if (!same.contains(key))
        same.append(key);
}

QCoro::Task<QList<DoseMemory>> DoseMemoryService::getDosesForMedicine(QString medicineId)
{
    auto box = co_await openBox();
    co_return readList(*box, _getMedicineKey(medicineId));
}

QCoro::Task<QList<DoseMemory>> DoseMemoryService::getDosesForMedicineAnyCase(QString medicineId)
{
    auto box = co_await openBox();
    QList<DoseMemory> out;
    for (const QString &key : _keysByLower.value(_getMedicineKey(medicineId).toLower()))
        out.append(readList(*box, key));
    sortRanked(out);
    co_return out;
}

QCoro::Task<std::optional<DoseMemory>> DoseMemoryService::getDefaultDose(QString medicineId)
{
    const QList<DoseMemory> doses = co_await getDosesForMedicine(medicineId);
    for (const DoseMemory &d : doses)
        if (d.isDefault)
            co_return d;
    co_return std::nullopt;
}

QCoro::Task<QList<DoseMemory>> DoseMemoryService::getDosesContainingName(QString name)
{
    const QString needle = sanitized(name).toLower();
    QList<DoseMemory> out;
    if (needle.isEmpty())
        co_return out;
    auto box = co_await openBox();
    QSet<QString> seen;
    for (const HoardexKey &key : box->keyList()) {
        if (!key.isString() || !key.toString().toLower().contains(needle))
            continue;
        for (const DoseMemory &d : readList(*box, key.toString()))
            if (!seen.contains(d.identity())) {
                seen.insert(d.identity());
                out.append(d);
            }
    }
    sortRanked(out);
    co_return out;
}

QCoro::Task<void> DoseMemoryService::saveDose(DoseMemory dose)
{
    auto box = co_await openBox();
    if (dose.isLowValueEntry())
        co_return;
    if (dose.dosage.trimmed().isEmpty())
        dose.dosage = DoseMemory::formatScheduleDataForDisplay(dose.scheduleData, dose.formType);
    const QString key = _getMedicineKey(dose.medicineId);
    QList<DoseMemory> list = readList(*box, key);
    const auto found
        = std::find_if(list.begin(), list.end(), [&dose](const DoseMemory &d) { return sameDose(d, dose); });
    if (found == list.end()) {
        list.prepend(dose);
        if (list.size() > kMaxDosesPerMedicine)
            list.removeLast();
    } else {
        DoseMemory repeat = dose;
        repeat.savedAt = _deps.now();
        repeat.isDefault = found->isDefault;
        repeat.usageCount = found->usageCount + 1;
        *found = repeat;
    }
    co_await writeList(box, key, list);
}

QCoro::Task<void> DoseMemoryService::incrementUsage(QString medicineId, DoseMemory dose)
{
    auto box = co_await openBox();
    const QString key = _getMedicineKey(medicineId);
    QList<DoseMemory> list = readList(*box, key);
    for (DoseMemory &d : list)
        if (sameDose(d, dose))
            d.usageCount += 1;
    co_await writeList(box, key, list);
}

QCoro::Task<void> DoseMemoryService::setAsDefault(QString medicineId, DoseMemory dose)
{
    auto box = co_await openBox();
    const QString key = _getMedicineKey(medicineId);
    QList<DoseMemory> list = readList(*box, key);
    if (list.isEmpty())
        co_return;
    for (DoseMemory &d : list) {
        const bool match = sameDose(d, dose);
        d.isDefault = match;
        if (match)
            d.source = DoseMemory::kSourceDoctor;
    }
    co_await writeList(box, key, list);
}

QCoro::Task<void> DoseMemoryService::deleteDose(QString medicineId, DoseMemory dose)
{
    auto box = co_await openBox();
    const QString key = _getMedicineKey(medicineId);
    QList<DoseMemory> list = readList(*box, key);
    list.removeIf([&dose](const DoseMemory &d) { return sameDose(d, dose); });
    co_await writeList(box, key, list);
}

QCoro::Task<DoseMemoryService::ReplaceResult> DoseMemoryService::replaceDose(QString medicineId, DoseMemory old,
                                                                              QString dosage, QString advice)
{
    DoseMemory edited = old;
    edited.dosage = dosage;
    edited.advice = advice;
    if (edited.isLowValueEntry())
        co_return ReplaceResult::emptyDose;
    auto box = co_await openBox();
    const QString key = _getMedicineKey(medicineId);
    QList<DoseMemory> list = readList(*box, key);
    const auto at = std::find_if(list.begin(), list.end(), [&old](const DoseMemory &d) { return sameDose(d, old); });
    if (at == list.end())
        co_return ReplaceResult::notFound;
    const qsizetype index = at - list.begin();
    DoseMemory &target = list[index];
    target.dosage = dosage;
    target.advice = advice;
    target.savedAt = _deps.now();
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (i == index || !sameDose(list.at(i), target))
            continue;
        list[index].usageCount += list.at(i).usageCount;
        list[index].isDefault = list.at(index).isDefault || list.at(i).isDefault;
        list.removeAt(i);
    }
    co_await writeList(box, key, list);
    co_return ReplaceResult::replaced;
}

QCoro::Task<void> DoseMemoryService::removeDefault(QString medicineId)
{
    auto box = co_await openBox();
    const QString key = _getMedicineKey(medicineId);
    QList<DoseMemory> list = readList(*box, key);
    if (std::none_of(list.cbegin(), list.cend(), [](const DoseMemory &d) { return d.isDefault; }))
        co_return;
    for (DoseMemory &d : list)
        d.isDefault = false;
    co_await writeList(box, key, list);
}

QCoro::Task<std::vector<std::pair<QString, HoardexValue>>> DoseMemoryService::entries()
{
    auto box = co_await openBox();
    std::vector<std::pair<QString, HoardexValue>> out;
    for (const auto &[key, value] : box->toValueMap())
        out.emplace_back(key.toText(), value);
    co_return out;
}

QCoro::Task<void> DoseMemoryService::migrateLegacyRecords(std::shared_ptr<ValueBox> box)
{
    int changedKeys = 0;
    for (const auto &[key, value] : box->toValueMap()) {
        if (value.kind() != Kind::List)
            continue;
        hoardex::ValueList items;
        bool changed = false;
        for (const HoardexValue &item : value.toList().items) {
            if (item.kind() == Kind::Map && item.toMap().value(QStringLiteral("dosage")).kind() == Kind::String) {
                const QString dosage = item.toMap().value(QStringLiteral("dosage")).toString();
                if (dosage.contains(QLatin1Char('|'))) {
                    hoardex::ValueMap map = item.toMap();
                    map.insert(HoardexValue(QStringLiteral("dosage")), HoardexValue(_pipeDosageToDisplay(dosage)));
                    items.items.push_back(HoardexValue(std::move(map)));
                    changed = true;
                    continue;
                }
            }
            items.items.push_back(item);
        }
        if (!changed)
            continue;
        auto put = box->put(key, HoardexValue(std::move(items)));
        co_await put;
        ++changedKeys;
    }
    if (changedKeys > 0)
        qInfo().noquote()
            << QStringLiteral("DoseMemoryService.migrateLegacyRecords: %1 key(s) converted").arg(changedKeys);
}

QString DoseMemoryService::_pipeDosageToDisplay(const QString &text)
{
    if (!text.contains(QStringLiteral("||")))
        return _singlePipeRowToDisplay(text);
    QStringList rows;
    for (const QString &piece : text.split(QStringLiteral("||"))) {
        const QString row = _singlePipeRowToDisplay(piece);
        if (!row.isEmpty())
            rows.append(row);
    }
    return rows.join(QLatin1Char('\n'));
}

QString DoseMemoryService::_singlePipeRowToDisplay(const QString &row)
{
    const QStringList f = row.split(QLatin1Char('|'));
    if (const auto text = field(f, 13)) {
        QString out = *text;
        if (field(f, 14) && field(f, 1))
            out += QLatin1Char(' ') + *field(f, 14) + QLatin1Char(' ') + *field(f, 1);
        if (const auto route = field(f, 12))
            out += QStringLiteral(" (") + *route + QLatin1Char(')');
        if (const auto duration = field(f, 2))
            out += QStringLiteral(" (") + *duration + QLatin1Char(')');
        return out;
    }
    QStringList doses;
    for (const QString &part : f.value(0).split(QLatin1Char('+')))
        doses.append(_intToBangla(part.trimmed().toInt()));
    QString out = doses.join(QLatin1Char('+')) + QLatin1Char(' ') + field(f, 1).value_or(QStringLiteral("টি"));
    if (const auto duration = field(f, 2))
        out += QStringLiteral(" (") + *duration + QLatin1Char(')');
    return out;
}

QString DoseMemoryService::_intToBangla(int code)
{
    // The printed table's own wording of a cell code; -8 marks a cell whose text the doctor
    // typed, which a pipe row does not carry, so it shows nothing.
    return BaseSchedule::scheduleValueToDisplay(code);
}

} // namespace orvanta
