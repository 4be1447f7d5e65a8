#include "services/medicine_search/medicine_selection.h"

#include "models/medicine/medicine_form_helpers.h"
#include "services/medicine/advice_codec.h"
#include "services/medicine/default_dose_resolver.h"
#include "services/medicine/dosage_form_resolver.h"
#include "services/medicine/medicine_usage_service.h"
#include "services/medicine_search/medicine_search_rules.h"
#include "services/medicine_search/selection_value_rules.h"

#include <QPointer>

namespace orvanta {

namespace {

// Started without waiting: a use that cannot be recorded never holds up the line.
QCoro::Task<void> recordUse(QPointer<MedicineSelection> owner, int *pending, MedicineUsageService *usage,
                            MedicineData row, std::function<void()> after)
{
    ++*pending;
    try {
        co_await usage->trackMedicineUsage(row.company, row.dosageForm, row.genericName, row.medicineName,
                                           row.powerStrength);
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("MedicineSelection.recordUse: failed: ") + QString::fromUtf8(e.what());
    }
    if (!owner)
        co_return;
    --*pending;
    if (after)
        after();
}

} // namespace

MedicineSelection::MedicineSelection(Deps deps, QObject *parent) : QObject(parent), _deps(std::move(deps)) {}

QString MedicineSelection::newId(const QString &prefix)
{
    // Millisecond ids must stay unique while the dialog is open, also for picks in one tick.
    qint64 ms = _deps.clockMs ? _deps.clockMs() : QDateTime::currentMSecsSinceEpoch();
    if (ms <= _lastIdMs)
        ms = _lastIdMs + 1;
    _lastIdMs = ms;
    return prefix + QString::number(ms);
}

qsizetype MedicineSelection::indexOf(const QString &id) const
{
    for (qsizetype i = 0; i < _items.size(); ++i) {
        if (_items[i].id == id)
            return i;
    }
    return -1;
}

const SelectedMedicineValues *MedicineSelection::values(const QString &id) const
{
    const auto it = _values.constFind(id);
    return it == _values.constEnd() ? nullptr : &*it;
}

std::optional<Medicine> MedicineSelection::lineOf(const QString &id) const
{
    const auto it = _values.constFind(id);
    return it == _values.constEnd() ? std::nullopt : it->line;
}

bool MedicineSelection::isSelected(const MedicineData &row) const
{
    const QString key = medicine_search::uniqueKey(row);
    for (const auto &item : _items) {
        if (medicine_search::uniqueKey(item.medicine) == key)
            return true;
    }
    return false;
}

void MedicineSelection::setExpanded(std::optional<QString> id)
{
    if (_expanded == id)
        return;
    _expanded = std::move(id);
    Q_EMIT changed();
}

void MedicineSelection::preload(const QList<Medicine> &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Medicine &line = lines[i];
        _items.append({line.id, SelectedMedicineLines::rowFromLine(line), int(i) + 1});
        _values.insert(line.id, SelectedMedicineLines::seedFromLine(line));
    }
    _nextOrder = int(lines.size()) + 1;
    if (_deps.trayMode && !lines.isEmpty())
        _expanded = lines.last().id;
    Q_EMIT changed();
}

void MedicineSelection::place(const SelectedMedicineItem &item)
{
    if (_deps.trayMode)
        _items.append(item);
    else
        _items.prepend(item);
    _nextOrder = int(_items.size()) + 1;
    _expanded = item.id;
}

void MedicineSelection::handOver(const SelectedMedicineItem &item)
{
    SelectedMedicineValues &values = _values[item.id];
    const Medicine line = SelectedMedicineLines::firstLine(item, values);
    values.line = line;
    if (_deps.usage)
        recordUse(QPointer<MedicineSelection>(this), &_pending, _deps.usage, item.medicine, _deps.afterUsage);
    if (_deps.onAdd)
        _deps.onAdd(line);
}

void MedicineSelection::toggle(const MedicineData &row)
{
    if (_deps.onPickForHistory) {
        _deps.onPickForHistory(row);
        return;
    }
    const QString key = medicine_search::uniqueKey(row);
    for (const auto &item : std::as_const(_items)) {
        if (medicine_search::uniqueKey(item.medicine) == key) {
            remove(item.id);
            return;
        }
    }
    const SelectedMedicineItem item{newId(), row, int(_items.size()) + 1};
    _values.insert(item.id, SelectionValueRules::forPick(row));
    place(item);
    handOver(item);
    Q_EMIT changed();
    if (_deps.doses)
        applyDefaultDoseAfterAdd(item.id);
}

QCoro::Task<void> MedicineSelection::applyDefaultDoseAfterAdd(QString id)
{
    QPointer<MedicineSelection> self(this);
    const qsizetype at = indexOf(id);
    if (at < 0)
        co_return;
    const MedicineData row = _items[at].medicine;
    const QString form = _values[id].formType.value_or(
        DosageFormResolver::resolve(row.dosageForm, row.genericName, row.medicineName));
    std::optional<DoseMemory> dose;
    ++_pending;
    try {
        dose = co_await _deps.doses->resolve(row.genericName,
                                             MedicineFormHelpers::stripFormPrefix(medicine_search::catalogueName(row)),
                                             form);
    } catch (const std::exception &e) {
        if (self)
            --_pending;
        qWarning().noquote() << QStringLiteral("MedicineSelection.defaultDose: %1 failed: %2")
                                    .arg(id, QString::fromUtf8(e.what()));
        co_return;
    }
    if (!self)
        co_return;
    --_pending;
    if (!dose)
        co_return;
    const qsizetype now = indexOf(id);
    if (now < 0)
        co_return;
    SelectedMedicineValues &values = _values[id];
    SelectedMedicineLines::applyDefaultDose(values, *dose);
    const Medicine line = SelectedMedicineLines::currentLine(_items[now], values);
    values.line = line;
    ++values.editorGeneration;
    Q_EMIT changed();
    Q_EMIT editorReset(id);
    if (_deps.onUpdate)
        _deps.onUpdate(id, line);
}

void MedicineSelection::addGroup(const MedicineGroup &group)
{
    QList<SelectedMedicineItem> added;
    for (const auto &groupItem : group.medicines) {
        if (!groupItem || groupItem->medicineName.trimmed().isEmpty())
            continue;
        const QString name = groupItem->medicineName.toLower();
        const bool present = std::any_of(_items.cbegin(), _items.cend(), [&](const SelectedMedicineItem &i) {
            return i.medicine.medicineName.toLower() == name;
        });
        if (present)
            continue;
        const SelectedMedicineItem item{newId() + u'_' + groupItem->medicineName,
                                        SelectionValueRules::rowForGroupItem(*groupItem), _nextOrder++};
        _values.insert(item.id, SelectionValueRules::forGroupItem(*groupItem));
        _items.append(item);
        added.append(item);
    }
    if (added.isEmpty())
        return;
    _nextOrder = int(_items.size()) + 1;
    for (const auto &item : std::as_const(added))
        handOver(item);
    Q_EMIT changed();
}

bool MedicineSelection::addAiSuggestion(const AiMedicineSuggestion &suggestion)
{
    const MedicineData row = SelectionValueRules::rowForAiSuggestion(suggestion);
    const QString key = medicine_search::uniqueKey(row);
    for (const auto &item : std::as_const(_items)) {
        if (medicine_search::uniqueKey(item.medicine) == key) {
            setExpanded(item.id);
            return false;
        }
    }
    const SelectedMedicineItem item{newId(QStringLiteral("ai_")), row, int(_items.size()) + 1};
    _values.insert(item.id, SelectionValueRules::forAiSuggestion(suggestion));
    place(item);
    handOver(item);
    Q_EMIT changed();
    return true;
}

qsizetype MedicineSelection::indexOfKey(const MedicineData &row) const
{
    const QString key = medicine_search::uniqueKey(row);
    for (qsizetype i = 0; i < _items.size(); ++i) {
        if (medicine_search::uniqueKey(_items[i].medicine) == key)
            return i;
    }
    return -1;
}

void MedicineSelection::reportRebuilt(const QString &id)
{
    const qsizetype at = indexOf(id);
    SelectedMedicineValues &values = _values[id];
    ++values.editorGeneration;
    const Medicine line = SelectedMedicineLines::currentLine(_items[at], values);
    values.line = line;
    Q_EMIT changed();
    Q_EMIT editorReset(id);
    if (_deps.onUpdate)
        _deps.onUpdate(id, line);
}

void MedicineSelection::addWithDose(const MedicineData &row, const DoseMemory &dose)
{
    const auto quantityOf = [](const QList<QJsonObject> &data) {
        bool ok = false;
        const int q = data.first().value("quantity").toVariant().toString().trimmed().toInt(&ok);
        return ok ? q : 1;
    };
    const auto advise = [&dose](SelectedMedicineValues &v) {
        if (!dose.advice.isEmpty())
            v.adviceItems = AdviceCodec::splitLoose(dose.advice);
    };
    if (const qsizetype at = indexOfKey(row); at >= 0) {
        const QString id = _items[at].id;
        SelectedMedicineValues &v = _values[id];
        if (dose.hasScheduleData()) {
            v.rememberedScheduleData = dose.scheduleData;
            if (dose.scheduleData.first().contains(QLatin1String("frequency"))) {
                v.scheduleValues = QList<int>{quantityOf(dose.scheduleData)};
                v.scheduleCount = 1;
            }
        } else {
            SelectedMedicineLines::parseDosageString(v, dose.dosage);
        }
        advise(v);
        reportRebuilt(id);
        return;
    }
    const SelectedMedicineItem item{newId(), row, _nextOrder++};
    SelectedMedicineValues v;
    v.formType = DosageFormResolver::resolve(row.dosageForm, row.genericName, row.medicineName);
    if (dose.hasScheduleData()) {
        v.rememberedScheduleData = dose.scheduleData;
        v.scheduleValues = QList<int>{quantityOf(dose.scheduleData)};
        v.scheduleCount = 1;
    } else {
        SelectedMedicineLines::parseDosageString(v, dose.dosage);
    }
    advise(v);
    _values.insert(item.id, v);
    place(item);
    handOver(item);
    Q_EMIT changed();
}

void MedicineSelection::replaceMedicine(const MedicineData &opened, const MedicineData &picked)
{
    const qsizetype at = indexOfKey(opened);
    if (at < 0) {
        const SelectedMedicineItem item{newId(), picked, _nextOrder++};
        SelectedMedicineValues v;
        v.formType = DosageFormResolver::resolve(picked.dosageForm, picked.genericName, picked.medicineName);
        SelectedMedicineLines::parseDosageString(v, QString());
        _values.insert(item.id, v);
        place(item);
        handOver(item);
        Q_EMIT changed();
        return;
    }
    _items[at].medicine = picked;
    SelectedMedicineValues &v = _values[_items[at].id];
    v.displayName = QString(picked.medicineName + u' ' + picked.powerStrength).trimmed();
    v.genericName = picked.genericName;
    v.composition = picked.company;
    v.formType = DosageFormResolver::resolve(picked.dosageForm, picked.genericName, picked.medicineName);
    reportRebuilt(_items[at].id);
}

void MedicineSelection::remove(const QString &id)
{
    if (indexOf(id) < 0)
        return;
    _items.removeIf([&](const SelectedMedicineItem &i) { return i.id == id; });
    _values.remove(id);
    _nextOrder = int(_items.size()) + 1;
    if (_expanded == id)
        _expanded.reset();
    Q_EMIT changed();
    if (_deps.onRemove)
        _deps.onRemove(id);
}

void MedicineSelection::move(const QString &dragged, const QString &target, bool after)
{
    if (dragged == target || indexOf(dragged) < 0 || indexOf(target) < 0)
        return;
    QList<SelectedMedicineItem> copy = _items;
    const SelectedMedicineItem moving = copy.takeAt(indexOf(dragged));
    qsizetype at = 0;
    while (copy[at].id != target)
        ++at;
    copy.insert(after ? at + 1 : at, moving);
    QStringList before, now;
    for (const auto &i : std::as_const(_items))
        before.append(i.id);
    for (const auto &i : std::as_const(copy))
        now.append(i.id);
    if (before == now)
        return;
    _items = copy;
    Q_EMIT changed();
    if (_deps.onReorder)
        _deps.onReorder(now);
}

void MedicineSelection::lineEdited(const QString &id, const Medicine &line)
{
    const qsizetype at = indexOf(id);
    if (at < 0)
        return;  // the editor wrote back after its item left: the line went with it
    const bool renamed = SelectedMedicineLines::syncFromLine(_items[at], _values[id], line);
    Q_EMIT changed();
    if (renamed)
        Q_EMIT editorReset(id);
    if (_deps.onUpdate)
        _deps.onUpdate(id, line);
}

void MedicineSelection::setPremedLink(const QString &id, std::optional<QString> target,
                                      std::optional<int> offsetMinutes, const QString &relation,
                                      std::optional<QString> customText)
{
    const qsizetype at = indexOf(id);
    if (at < 0)
        return;
    SelectedMedicineValues &values = _values[id];
    const Medicine base = values.line ? *values.line : SelectedMedicineLines::currentLine(_items[at], values);
    // The link exactly as reported: a new link without an offset or a custom text has none,
    // whatever the old one had.
    Medicine next
        = base.copyWith({.clearPremed = true, .premedRelation = target ? relation : QStringLiteral("before")});
    if (target) {
        next.premedForId = target;
        next.premedOffsetMinutes = offsetMinutes;
        next.premedCustomText = customText;
    }
    // The editor writes back the line it was given: a fresh one carries the link from now on.
    ++values.editorGeneration;
    lineEdited(id, next);
}

void MedicineSelection::saveAndClose()
{
    // A copy: a host's handler must not be able to change the list being handed back.
    const QList<SelectedMedicineItem> items = _items;
    for (const auto &item : items) {
        SelectedMedicineValues &values = _values[item.id];
        const Medicine line = values.line ? *values.line : SelectedMedicineLines::currentLine(item, values);
        if (_deps.onUpdate)
            _deps.onUpdate(item.id, line);
    }
}

} // namespace orvanta
