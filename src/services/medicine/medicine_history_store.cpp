#include "services/medicine/medicine_history_store.h"

#include "models/medicine/schedules/schedule_factory.h"
#include "services/medicine/derived_dose_store.h"

#include <QDebug>
#include <QHash>

namespace orvanta {

namespace {

using hoardex::HoardexKey;
using hoardex::HoardexValue;
using Kind = hoardex::HoardexValue::Kind;

constexpr int kMaxKeyBytes = 255;
constexpr int kEntriesPerRow = 6;

// A text field of a backend row: absent gives empty; another kind is a fault of the row.
QString rowText(const QJsonObject &row, const char *key)
{
    const QJsonValue v = row.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isString())
        throw std::runtime_error(std::string("\"") + key + "\" is not text");
    return v.toString();
}

} // namespace

MedicineHistoryStore::MedicineHistoryStore(Deps deps)
    : _deps(std::move(deps)), _box(box_names::kMedicineHistory, &_deps.store)
{}

QString MedicineHistoryStore::medicineKey(const QString &brand, const QString &strength, const QString &form)
{
    return (brand + QLatin1Char('_') + strength + QLatin1Char('_') + form).toLower();
}

QCoro::Task<void> MedicineHistoryStore::init()
{
    auto opening = _box.open();
    co_await opening;
}

QCoro::Task<void> MedicineHistoryStore::merge(QList<QJsonObject> rows)
{
    auto opening = _box.open();
    auto box = co_await opening;
    QHash<QString, qsizetype> position;
    std::vector<std::pair<HoardexKey, HoardexValue>> kept;
    int skipped = 0;
    for (const QJsonObject &row : rows) {
        try {
            const QString key = rowText(row, "medicine_key");
            const QString name = rowText(row, "medicine_name").trimmed();
            if (key.isEmpty() || name.isEmpty() || key.toUtf8().size() > kMaxKeyBytes)
                throw std::runtime_error("no usable key or name");
            const QJsonValue uses = row.value(QStringLiteral("usage_count"));
            if (!uses.isUndefined() && !uses.isNull() && !uses.isDouble())
                throw std::runtime_error("\"usage_count\" is not a number");
            hoardex::ValueMap value;
            value.insert(HoardexValue(QStringLiteral("name")), HoardexValue(name));
            value.insert(HoardexValue(QStringLiteral("form")), HoardexValue(rowText(row, "dosage_form").trimmed()));
            value.insert(HoardexValue(QStringLiteral("generic")), HoardexValue(rowText(row, "generic_name").trimmed()));
            value.insert(HoardexValue(QStringLiteral("uses")), HoardexValue(qint64(uses.toDouble(0))));
            value.insert(HoardexValue(QStringLiteral("last_used")), HoardexValue(rowText(row, "last_used")));
            if (position.contains(key)) {
                kept[size_t(position.value(key))].second = HoardexValue(std::move(value));
            } else {
                position.insert(key, qsizetype(kept.size()));
                kept.emplace_back(HoardexKey(key), HoardexValue(std::move(value)));
            }
        } catch (const std::exception &) {
            ++skipped;
        }
    }
    if (skipped > 0)
        qWarning().noquote()
            << QStringLiteral("MedicineHistoryStore.merge: %1 row(s) of the wrong shape skipped").arg(skipped);
    if (kept.empty())
        co_return;
    auto writing = box->putAllValues(kept);
    co_await writing;
    _expanded.reset();
    qDebug().noquote() << QStringLiteral("MedicineHistoryStore.merge: stored %1 medicine(s)").arg(kept.size());
}

const QHash<QString, QList<MedicineData>> &MedicineHistoryStore::brandIndex(const Catalogue &catalogue)
{
    if (_indexSize == qsizetype(catalogue.size()))
        return _brandIndex;
    _brandIndex.clear();
    for (const MedicineData &m : catalogue) {
        if (m.category.toLower().startsWith(QLatin1String("generics")))
            continue;
        const QString key = DerivedDoseStore::baseKey(m.medicineName);
        if (!key.isEmpty())
            _brandIndex[key].append(m);
    }
    _indexSize = qsizetype(catalogue.size());
    return _brandIndex;
}

QList<MedicineData> MedicineHistoryStore::catalogEntriesFor(const QString &name, const QString &form) const
{
    const QString key = DerivedDoseStore::baseKey(name);
    if (key.isEmpty())
        return {};
    const QList<MedicineData> all = _brandIndex.value(key);
    if (all.isEmpty())
        return {};
    QList<MedicineData> kept;
    if (!form.isEmpty()) {
        const QString type = ScheduleFactory::getScheduleTypeFromFormCode(form);
        for (const MedicineData &m : all)
            if (!m.dosageForm.isEmpty() && ScheduleFactory::getScheduleTypeFromFormCode(m.dosageForm) == type)
                kept.append(m);
    }
    return (kept.isEmpty() ? all : kept).mid(0, kEntriesPerRow);
}

QCoro::Task<QList<std::shared_ptr<MedicineUsage>>> MedicineHistoryStore::asUsage()
{
    auto opening = _box.open();
    auto box = co_await opening;
    const Catalogue catalogue = _deps.catalogue ? _deps.catalogue() : Catalogue{};
    if (_expanded && _expandedFor == box->name() && _catalogueSize == qsizetype(catalogue.size())) {
        // A copy: the task's result may be moved from.
        QList<std::shared_ptr<MedicineUsage>> cached = *_expanded;
        co_return cached;
    }
    brandIndex(catalogue);

    QList<std::shared_ptr<MedicineUsage>> out;
    QHash<QString, qsizetype> at;
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0);
    for (const HoardexValue &value : box->values()) {
        if (value.kind() != Kind::Map)
            continue;
        const hoardex::ValueMap &row = value.toMap();
        const auto text = [&row](const char *key) {
            const HoardexValue v = row.value(QLatin1String(key));
            return v.kind() == Kind::String ? v.toString() : QString();
        };
        const HoardexValue usesValue = row.value(QStringLiteral("uses"));
        if (!usesValue.isNull() && usesValue.kind() != Kind::Int && usesValue.kind() != Kind::Double)
            throw std::runtime_error("MedicineHistoryStore: a stored use count is not a number");
        const qint64 uses = usesValue.isNull() ? 0 : qint64(usesValue.toDouble());
        QDateTime lastUsed = QDateTime::fromString(text("last_used"), Qt::ISODateWithMs);
        if (!lastUsed.isValid())
            lastUsed = epoch;
        QList<MedicineData> entries = catalogEntriesFor(text("name"), text("form"));
        if (entries.isEmpty())
            entries.append(MedicineData(text("form"), text("name"), text("generic"), QString(), QString(), QString()));
        for (const MedicineData &m : entries) {
            const QString key = medicineKey(m.medicineName, m.powerStrength, m.dosageForm);
            if (!at.contains(key)) {
                at.insert(key, out.size());
                out.append(std::make_shared<MedicineUsage>(key, m.medicineName, m.powerStrength, m.dosageForm,
                                                           m.genericName.isEmpty() ? text("generic") : m.genericName,
                                                           m.company, uses, lastUsed));
                continue;
            }
            const auto &earlier = out.at(at.value(key));
            if (earlier->usageCount < uses) {
                earlier->usageCount = uses;
                if (lastUsed > earlier->lastUsed)
                    earlier->lastUsed = lastUsed;
            }
        }
    }
    _expanded = out;
    _expandedFor = box->name();
    _catalogueSize = qsizetype(catalogue.size());
    co_return out;
}

} // namespace orvanta
