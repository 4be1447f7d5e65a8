#include "services/medicine/medicine_advice_service.h"

#include "services/database/box_catalogue.h"
#include "services/database/safe_hoardex.h"
#include "services/session/doctor_session_holder.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace orvanta {

namespace {

const QString kNeedsSync = QStringLiteral("needs_sync");
const QString kLastSync = QStringLiteral("last_sync");
const QString kDeviceId = QStringLiteral("device_id");

// A stored mapping; empty when its text does not decode to an object.
QJsonObject decodeMapping(const hoardex::HoardexValue &v)
{
    if (v.kind() != hoardex::HoardexValue::Kind::String)
        return {};
    return QJsonDocument::fromJson(v.toString().toUtf8()).object();
}

QString encode(const QJsonObject &o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

QJsonObject mapping(const QString &name, const QString &generic, const QJsonObject &usage, const QString &updated, bool needsSync)
{
    return QJsonObject{{QStringLiteral("medicine_name"), name},
                       {QStringLiteral("medicine_generic"), generic},
                       {QStringLiteral("advice_usage"), usage},
                       {QStringLiteral("last_updated"), updated},
                       {QStringLiteral("needs_sync"), needsSync}};
}

QJsonObject usageOf(const QJsonObject &m)
{
    const QJsonValue usage = m.value(QStringLiteral("advice_usage"));
    if (usage.isUndefined() || usage.isNull())
        return {};
    if (!usage.isObject())
        throw std::runtime_error("advice_usage is not a map");
    const QJsonObject o = usage.toObject();
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!it.value().isDouble() || it.value().toDouble() != double(qint64(it.value().toDouble())))
            throw std::runtime_error("an advice usage count is not an integer");
    return o;
}

} // namespace

std::shared_ptr<MedicineAdviceService::ValueBox> MedicineAdviceService::boxOrNull(const char *baseName) const
{
    const auto user = _deps.doctor.userId();
    if (!user)
        return nullptr;
    const QString name = BoxCatalogue::nameFor(QString::fromLatin1(baseName), user);
    auto &engine = _deps.opener.engine();
    if (!engine.isBoxOpen(name))
        return nullptr;
    return engine.box<hoardex::HoardexValue>(name);
}

std::shared_ptr<MedicineAdviceService::ValueBox> MedicineAdviceService::customBox() const
{
    return boxOrNull(box_names::kCustomMedicineAdvice);
}
std::shared_ptr<MedicineAdviceService::ValueBox> MedicineAdviceService::mappingBox() const
{
    return boxOrNull(box_names::kMedicineAdviceMappingV2);
}
std::shared_ptr<MedicineAdviceService::ValueBox> MedicineAdviceService::metaBox() const
{
    return boxOrNull(box_names::kAdviceSyncMeta);
}
std::shared_ptr<MedicineAdviceService::ValueBox> MedicineAdviceService::groupsBox() const
{
    return boxOrNull(box_names::kCustomAdviceGroups);
}

QString MedicineAdviceService::nowText() const { return _deps.clock().toString(Qt::ISODateWithMs); }

QCoro::Task<void> MedicineAdviceService::markSyncNeeded()
{
    if (auto meta = metaBox()) {
        auto put = meta->put(hoardex::HoardexKey(kNeedsSync), true);
        co_await put;
    }
}

const QStringList &MedicineAdviceService::defaultInhalerAdvice()
{
    static const QStringList texts{QStringLiteral("স্পেসার ব্যবহার করবেন"), QStringLiteral("ব্যবহারের পর কুলি করবেন"),
                                   QStringLiteral("শ্বাসকষ্ট বাড়লে ২ পাফ করে নিবেন")};
    return texts;
}

QCoro::Task<void> MedicineAdviceService::init()
{
    const auto user = _deps.doctor.userId();
    if (!user)
        throw std::runtime_error("MedicineAdviceService: no signed-in doctor");
    for (const char *base : {box_names::kCustomMedicineAdvice, box_names::kMedicineAdviceMappingV2, box_names::kAdviceSyncMeta,
                             box_names::kCustomAdviceGroups}) {
        auto open
            = BoxCatalogue::open<hoardex::HoardexValue>(_deps.opener, QString::fromLatin1(base), user, QByteArray());
        co_await open;
    }
    for (const QString &text : defaultInhalerAdvice()) {
        auto add = addCustomAdvice(text);
        co_await add;
    }
}

bool MedicineAdviceService::isOpen() const { return customBox() && mappingBox() && metaBox() && groupsBox(); }

QStringList MedicineAdviceService::getCustomAdvice() const
{
    QStringList out;
    if (const auto box = customBox())
        for (const auto &v : box->values())
            if (v.kind() == hoardex::HoardexValue::Kind::String)
                out.append(v.toString());
    return out;
}

QCoro::Task<void> MedicineAdviceService::addCustomAdvice(QString text)
{
    auto box = customBox();
    if (!box || getCustomAdvice().contains(text))
        co_return;
    auto add = box->add(text);
    co_await add;
    auto mark = markSyncNeeded();
    co_await mark;
}

bool MedicineAdviceService::needsSync() const
{
    const auto meta = metaBox();
    if (!meta)
        return false;
    const hoardex::HoardexValue v = meta->get(hoardex::HoardexKey(kNeedsSync));
    return v.kind() == hoardex::HoardexValue::Kind::Bool && v.toBool();
}

QJsonObject MedicineAdviceService::getDataForSync() const
{
    QJsonObject mappings;
    if (const auto box = mappingBox()) {
        for (const auto &[key, value] : box->toMap()) {
            const QJsonObject m = decodeMapping(value);
            if (m.value(QStringLiteral("needs_sync")).toBool(false))
                mappings.insert(key.toText(), m);
        }
    }
    const auto meta = metaBox();
    const auto metaText = [&meta](const QString &key) -> QJsonValue {
        if (!meta)
            return QJsonValue::Null;
        const hoardex::HoardexValue v = meta->get(hoardex::HoardexKey(key));
        return v.kind() == hoardex::HoardexValue::Kind::String ? QJsonValue(v.toString()) : QJsonValue(QJsonValue::Null);
    };
    return QJsonObject{{QStringLiteral("custom_advice"), QJsonArray::fromStringList(getCustomAdvice())},
                       {QStringLiteral("medicine_advice_mappings"), mappings},
                       {kLastSync, metaText(kLastSync)},
                       {kDeviceId, metaText(kDeviceId)}};
}

QJsonObject MedicineAdviceService::getMedicineMapping(const QString &medicineName) const
{
    const auto box = mappingBox();
    if (!box)
        return {};
    return decodeMapping(box->get(hoardex::HoardexKey(_normalizeKey(medicineName))));
}

QString MedicineAdviceService::_normalizeKey(const QString &medicineName)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return medicineName.toLower().trimmed().replace(blanks, QStringLiteral("_"));
}

QCoro::Task<void> MedicineAdviceService::importFromServer(QJsonObject payload)
{
    const QJsonValue advice = payload.value(QStringLiteral("custom_advice"));
    if (!advice.isUndefined() && !advice.isNull()) {
        if (!advice.isArray())
            throw std::runtime_error("custom_advice is not a list");
        for (const QJsonValue &text : advice.toArray()) {
            if (!text.isString())
                throw std::runtime_error("custom_advice holds a value that is not text");
            auto add = addCustomAdvice(text.toString());
            co_await add;
        }
    }

    const QJsonValue mappings = payload.value(QStringLiteral("medicine_advice_mappings"));
    if (!mappings.isUndefined() && !mappings.isNull()) {
        if (!mappings.isObject())
            throw std::runtime_error("medicine_advice_mappings is not a map");
        const QJsonObject entries = mappings.toObject();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (!it.value().isObject())
                throw std::runtime_error("a medicine advice mapping is not a map");
            const QJsonObject server = it.value().toObject();
            const QJsonObject serverUsage = usageOf(server);
            auto box = mappingBox();
            if (!box)
                continue;
            const QString name = server.value(QStringLiteral("medicine_name")).toString();
            const QJsonObject local = getMedicineMapping(name);
            QJsonObject merged;
            if (local.isEmpty()) {
                merged = mapping(name, server.value(QStringLiteral("medicine_generic")).toString(), serverUsage,
                                 server.value(QStringLiteral("last_updated")).toString(nowText()), false);
            } else {
                QJsonObject usage = usageOf(local);
                for (auto u = serverUsage.begin(); u != serverUsage.end(); ++u)
                    usage.insert(u.key(), qint64(usage.value(u.key()).toDouble(0)) + qint64(u.value().toDouble()));
                merged = mapping(local.value(QStringLiteral("medicine_name")).toString(),
                                 local.value(QStringLiteral("medicine_generic")).toString(), usage, nowText(), false);
            }
            auto put = box->put(hoardex::HoardexKey(it.key()), encode(merged));
            co_await put;
        }
    }

    if (auto meta = metaBox()) {
        auto put = meta->put(hoardex::HoardexKey(kLastSync), nowText());
        co_await put;
    }
}

QCoro::Task<void> MedicineAdviceService::markAllSynced()
{
    auto box = mappingBox();
    if (!box)
        co_return;
    for (const auto &[key, value] : box->toMap()) {
        QJsonObject m = decodeMapping(value);
        if (!m.value(QStringLiteral("needs_sync")).toBool(false))
            continue;
        m.insert(QStringLiteral("needs_sync"), false);
        auto put = box->put(key, encode(m));
        co_await put;
    }
    if (auto meta = metaBox()) {
        auto last = meta->put(hoardex::HoardexKey(kLastSync), nowText());
        co_await last;
        auto mark = meta->put(hoardex::HoardexKey(kNeedsSync), false);
        co_await mark;
    }
}

} // namespace orvanta
