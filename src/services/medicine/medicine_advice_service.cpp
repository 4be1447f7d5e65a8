#include "services/medicine/medicine_advice_service.h"

#include "services/database/box_catalogue.h"
#include "services/database/safe_hoardex.h"
#include "services/medicine/plain_box_encryption.h"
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
// The longest text key a box stores.
constexpr int kMaxKeyBytes = 255;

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

QJsonObject MedicineAdviceService::mergedMapping(const QString &key, const QJsonValue &value) const
{
    if (key.toUtf8().size() > kMaxKeyBytes)
        throw std::runtime_error("a mapping key is longer than a box key can be");
    if (!value.isObject())
        throw std::runtime_error("a medicine advice mapping is not a map");
    const QJsonObject server = value.toObject();
    const QJsonObject serverUsage = usageOf(server);
    const QJsonValue nameValue = server.value(QStringLiteral("medicine_name"));
    if (!nameValue.isUndefined() && !nameValue.isNull() && !nameValue.isString())
        throw std::runtime_error("a mapping's medicine_name is not text");
    const QString name = nameValue.toString();
    const QJsonObject local = getMedicineMapping(name);
    if (local.isEmpty())
        return mapping(name, server.value(QStringLiteral("medicine_generic")).toString(), serverUsage,
                       server.value(QStringLiteral("last_updated")).toString(nowText()), false);
    QJsonObject usage = usageOf(local);
    bool localAhead = local.value(QStringLiteral("needs_sync")).toBool(false);
    for (auto u = serverUsage.begin(); u != serverUsage.end(); ++u)
        usage.insert(u.key(), std::max(qint64(usage.value(u.key()).toDouble(0)), qint64(u.value().toDouble())));
    for (auto u = usage.begin(); u != usage.end(); ++u)
        if (qint64(u.value().toDouble()) > qint64(serverUsage.value(u.key()).toDouble(0)))
            localAhead = true;
    return mapping(local.value(QStringLiteral("medicine_name")).toString(),
                   local.value(QStringLiteral("medicine_generic")).toString(), usage, nowText(), localAhead);
}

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
    auto fetchKey = database_detail::keyOf(_deps.masterKey);
    const QByteArray key = co_await fetchKey;
    SafeHoardex *opener = &_deps.opener;
    for (const char *base : {box_names::kCustomMedicineAdvice, box_names::kMedicineAdviceMappingV2, box_names::kAdviceSyncMeta,
                             box_names::kCustomAdviceGroups}) {
        const QString baseName = QString::fromLatin1(base);
        const auto openEncrypted = [opener, baseName, user, key]() {
            return BoxCatalogue::open<hoardex::HoardexValue>(*opener, baseName, user, key);
        };
        // Earlier versions kept these boxes in the clear: their entries move over once.
        auto moving = PlainBoxEncryption::migrate(_deps.opener, BoxCatalogue::nameFor(baseName, user), openEncrypted);
        co_await moving;
        auto open = openEncrypted();
        co_await open;
    }
    for (const QString &text : defaultInhalerAdvice()) {
        auto add = addCustomAdvice(text);
        co_await add;
    }
}

bool MedicineAdviceService::isOpen() const { return customBox() && mappingBox() && metaBox() && groupsBox(); }

bool MedicineAdviceService::isReady() const { return customBox() && groupsBox(); }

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
    // The whole payload is checked first: a malformed one applies nothing.
    const QJsonValue advice = payload.value(QStringLiteral("custom_advice"));
    QStringList texts;
    if (!advice.isUndefined() && !advice.isNull()) {
        if (!advice.isArray())
            throw std::runtime_error("custom_advice is not a list");
        for (const QJsonValue &text : advice.toArray()) {
            if (!text.isString())
                throw std::runtime_error("custom_advice holds a value that is not text");
            texts.append(text.toString());
        }
    }
    const QJsonValue mappings = payload.value(QStringLiteral("medicine_advice_mappings"));
    if (!mappings.isUndefined() && !mappings.isNull() && !mappings.isObject())
        throw std::runtime_error("medicine_advice_mappings is not a map");

    for (const QString &text : texts) {
        auto add = addCustomAdvice(text);
        co_await add;
    }
    const QJsonObject entries = mappings.toObject();
    int skipped = 0;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        auto box = mappingBox();
        if (!box)
            break;
        std::optional<QJsonObject> merged;
        try {
            merged = mergedMapping(it.key(), it.value());
        } catch (const std::exception &e) {
            ++skipped;
            qWarning().noquote() << "MedicineAdviceService.importFromServer: mapping skipped: " + QString::fromUtf8(e.what());
        }
        if (!merged)
            continue;
        auto put = box->put(hoardex::HoardexKey(it.key()), encode(*merged));
        co_await put;
    }
    if (skipped > 0)
        qWarning().noquote() << QStringLiteral("MedicineAdviceService.importFromServer: %1 mapping(s) skipped").arg(skipped);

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

QStringList MedicineAdviceService::getMedicineAdvice(const QString &medicineName) const
{
    QJsonObject usage;
    try {
        usage = usageOf(getMedicineMapping(medicineName));
    } catch (const std::exception &) {
        return {};
    }
    QList<QPair<QString, qint64>> counts;
    for (auto it = usage.begin(); it != usage.end(); ++it)
        counts.append({it.key(), qint64(it.value().toDouble())});
    std::stable_sort(counts.begin(), counts.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    QStringList out;
    for (const auto &[text, count] : counts)
        out.append(text);
    return out;
}

QCoro::Task<void> MedicineAdviceService::recordAdviceUsage(QString medicineName, QString advice, QString genericName)
{
    auto box = mappingBox();
    if (!box)
        co_return;
    const QJsonObject stored = getMedicineMapping(medicineName);
    QJsonObject next;
    if (stored.isEmpty()) {
        next = mapping(medicineName, genericName, QJsonObject{{advice, 1}}, nowText(), true);
    } else {
        QJsonObject usage;
        try {
            usage = usageOf(stored);
        } catch (const std::exception &) {
            // An unreadable count map is replaced by a fresh one.
        }
        usage.insert(advice, qint64(usage.value(advice).toDouble(0)) + 1);
        const QString generic = genericName.isEmpty() ? stored.value(QStringLiteral("medicine_generic")).toString() : genericName;
        next = mapping(stored.value(QStringLiteral("medicine_name")).toString(), generic, usage, nowText(), true);
    }
    auto put = box->put(hoardex::HoardexKey(_normalizeKey(medicineName)), encode(next));
    co_await put;
    auto mark = markSyncNeeded();
    co_await mark;
}

QCoro::Task<void> MedicineAdviceService::removeAdviceFromMedicine(QString medicineName, QString advice)
{
    auto box = mappingBox();
    const QJsonObject stored = getMedicineMapping(medicineName);
    if (!box || stored.isEmpty())
        co_return;
    QJsonObject usage;
    try {
        usage = usageOf(stored);
    } catch (const std::exception &) {
    }
    usage.remove(advice);
    const QJsonObject next = mapping(stored.value(QStringLiteral("medicine_name")).toString(),
                                     stored.value(QStringLiteral("medicine_generic")).toString(), usage, nowText(), true);
    auto put = box->put(hoardex::HoardexKey(_normalizeKey(medicineName)), encode(next));
    co_await put;
    auto mark = markSyncNeeded();
    co_await mark;
}

namespace {

// A section's groups; empty when the stored text is not an object of text lists.
QMap<QString, QStringList> decodeGroups(const hoardex::HoardexValue &v)
{
    QMap<QString, QStringList> out;
    if (v.kind() != hoardex::HoardexValue::Kind::String)
        return out;
    const QJsonDocument doc = QJsonDocument::fromJson(v.toString().toUtf8());
    if (!doc.isObject())
        return out;
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!it.value().isArray())
            return {};
        QStringList texts;
        for (const QJsonValue &t : it.value().toArray()) {
            if (!t.isString())
                return {};
            texts.append(t.toString());
        }
        out.insert(it.key(), texts);
    }
    return out;
}

QString encodeGroups(const QMap<QString, QStringList> &groups)
{
    QJsonObject o;
    for (auto it = groups.begin(); it != groups.end(); ++it)
        o.insert(it.key(), QJsonArray::fromStringList(it.value()));
    return encode(o);
}

} // namespace

QMap<QString, QStringList> MedicineAdviceService::getCustomGroups(const QString &section) const
{
    const auto box = groupsBox();
    return box ? decodeGroups(box->get(hoardex::HoardexKey(section))) : QMap<QString, QStringList>{};
}

QMap<QString, QMap<QString, QStringList>> MedicineAdviceService::getAllCustomGroups() const
{
    QMap<QString, QMap<QString, QStringList>> out;
    if (const auto box = groupsBox())
        for (const auto &[key, value] : box->toMap())
            out.insert(key.toText(), decodeGroups(value));
    return out;
}

QCoro::Task<void> MedicineAdviceService::addAdviceToGroup(QString section, QString group, QString advice)
{
    auto box = groupsBox();
    if (!box)
        co_return;
    QMap<QString, QStringList> groups = getCustomGroups(section);
    QStringList &texts = groups[group];
    if (!texts.contains(advice))
        texts.append(advice);
    auto put = box->put(hoardex::HoardexKey(section), encodeGroups(groups));
    co_await put;
    auto mark = markSyncNeeded();
    co_await mark;
}

QCoro::Task<void> MedicineAdviceService::removeAdviceFromGroup(QString section, QString group, QString advice)
{
    auto box = groupsBox();
    if (!box)
        co_return;
    QMap<QString, QStringList> groups = getCustomGroups(section);
    if (groups.contains(group)) {
        groups[group].removeOne(advice);
        if (groups.value(group).isEmpty())
            groups.remove(group);
    }
    auto put = box->put(hoardex::HoardexKey(section), encodeGroups(groups));
    co_await put;
    auto mark = markSyncNeeded();
    co_await mark;
}

} // namespace orvanta
