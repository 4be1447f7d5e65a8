#include "services/clinical/clinical_field_memory.h"

#include "hoardex/hoardex.h"
#include "services/database/box_catalogue.h"
#include "services/session/doctor_session_holder.h"
#include "services/database/safe_hoardex.h"

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace orvanta {

namespace {
using ValueBox = hoardex::Box<hoardex::HoardexValue>;

QString collapse(const QString &text)
{
    static const QRegularExpression runs(QStringLiteral("\\s+"));
    return text.trimmed().replace(runs, QStringLiteral(" "));
}

bool matchesQuery(const QString &normalizedValue, const QString &normalizedQuery)
{
    if (normalizedValue == normalizedQuery)
        return false;
    if (normalizedValue.startsWith(normalizedQuery))
        return true;
    static const QRegularExpression separators(QStringLiteral("[\\s,./\\-()]+"));
    const QStringList words = normalizedValue.split(separators, Qt::SkipEmptyParts);
    return std::any_of(words.begin(), words.end(), [&](const QString &w) { return w.startsWith(normalizedQuery); });
}
} // namespace

QString ClinicalFieldMemory::normalize(const QString &text) { return collapse(text).toLower(); }

QString ClinicalFieldMemory::keyOf(const QString &section, const QString &item, const QString &field)
{
    return section + QLatin1Char('|') + normalize(item) + QLatin1Char('|') + field;
}

bool ClinicalFieldMemory::isLoaded() const { return _box && _deps.opener.engine().isBoxOpen(_boxName); }

QCoro::Task<void> ClinicalFieldMemory::ensureLoaded()
{
    const auto user = _deps.doctor.userId();
    if (!user)
        throw std::runtime_error("ClinicalFieldMemory: no signed-in doctor");
    const QString base = QString::fromLatin1(box_names::kClinicalFieldMemory);
    const QString name = BoxCatalogue::nameFor(base, user);
    if (_box && _boxName == name && _deps.opener.engine().isBoxOpen(name))
        co_return;
    if (_box && _boxName != name) {
        // Another doctor's memory must not stay readable after a change of doctor.
        auto old = _box;
        _box.reset();
        _entries.clear();
        auto closing = old->close();
        co_await closing;
    }
    auto keyTask = database_detail::keyOf(_deps.masterKey);
    const QByteArray key = co_await keyTask;
    auto opening = BoxCatalogue::open<hoardex::HoardexValue>(_deps.opener, base, user, key);
    auto box = co_await opening;
    QHash<QString, QHash<QString, Entry>> loaded;
    for (const auto &[k, v] : box->toMap()) {
        if (v.kind() != hoardex::HoardexValue::Kind::Map)
            continue;
        const hoardex::ValueMap &m = v.toMap();
        const hoardex::HoardexValue bucket = m.value(QStringLiteral("bucket"));
        const hoardex::HoardexValue value = m.value(QStringLiteral("value"));
        if (bucket.kind() != hoardex::HoardexValue::Kind::String || value.kind() != hoardex::HoardexValue::Kind::String
            || bucket.toString().isEmpty() || value.toString().isEmpty())
            continue;
        Entry e;
        e.bucket = bucket.toString();
        e.value = value.toString();
        const hoardex::HoardexValue uses = m.value(QStringLiteral("uses"));
        e.uses = uses.kind() == hoardex::HoardexValue::Kind::Int ? uses.toInt() : 1;
        const hoardex::HoardexValue last = m.value(QStringLiteral("last_used"));
        e.lastUsed = last.kind() == hoardex::HoardexValue::Kind::String
                         ? QDateTime::fromString(last.toString(), Qt::ISODateWithMs)
                         : QDateTime();
        if (!e.lastUsed.isValid())
            e.lastUsed = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
        loaded[e.bucket].insert(normalize(e.value), e);
    }
    _entries = std::move(loaded);
    _box = box;
    _boxName = name;
}

QList<ClinicalFieldMemory::Entry> ClinicalFieldMemory::sorted(const QString &bucket) const
{
    QList<Entry> list = _entries.value(bucket).values();
    std::sort(list.begin(), list.end(), [](const Entry &a, const Entry &b) {
        if (a.uses != b.uses)
            return a.uses > b.uses;
        if (a.lastUsed != b.lastUsed)
            return a.lastUsed > b.lastUsed;
        return a.value < b.value;
    });
    return list;
}

QStringList ClinicalFieldMemory::values(const QString &section, const QString &item, const QString &field,
                                        const QString &query) const
{
    QStringList out;
    const QString q = normalize(query);
    for (const Entry &e : sorted(keyOf(section, item, field))) {
        if (q.isEmpty() || matchesQuery(normalize(e.value), q))
            out.append(e.value);
    }
    return out;
}

QCoro::Task<void> ClinicalFieldMemory::record(QString section, QString item, QString field, QString value)
{
    const QString shown = collapse(value);
    if (shown.isEmpty() || item.trimmed().isEmpty())
        co_return;
    try {
        auto loading = ensureLoaded();
        co_await loading;
        const QString bucket = keyOf(section, item, field);
        const QString norm = normalize(shown);
        Entry e = _entries.value(bucket).value(norm, Entry{bucket, shown, 0, QDateTime()});
        e.uses += 1;
        e.value = shown;
        e.lastUsed = _deps.clock();
        _entries[bucket].insert(norm, e);
        hoardex::ValueMap stored;
        stored.insert(QStringLiteral("bucket"), e.bucket);
        stored.insert(QStringLiteral("value"), e.value);
        stored.insert(QStringLiteral("uses"), e.uses);
        stored.insert(QStringLiteral("last_used"), e.lastUsed.toString(Qt::ISODateWithMs));
        auto box = _box;
        auto put = box->put(hoardex::HoardexKey(bucket + QLatin1Char('|') + norm), hoardex::HoardexValue(stored));
        co_await put;

        const QList<Entry> ranked = sorted(bucket);
        if (ranked.size() > kMaxPerKey) {
            std::vector<hoardex::HoardexKey> dropped;
            for (const Entry &old : ranked.mid(kMaxPerKey)) {
                const QString oldNorm = normalize(old.value);
                _entries[bucket].remove(oldNorm);
                dropped.emplace_back(bucket + QLatin1Char('|') + oldNorm);
            }
            auto removal = box->deleteAll(std::move(dropped));
            co_await removal;
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("[ClinicalFieldMemory] record failed: ") + QString::fromUtf8(e.what());
    }
}

} // namespace orvanta
