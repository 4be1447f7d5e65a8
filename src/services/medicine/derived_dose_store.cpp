#include "services/medicine/derived_dose_store.h"

#include "models/auth/cached_credentials.h"
#include "models/json_error.h"
#include "models/medicine/medicine_form_helpers.h"
#include "services/medicine/default_dose_resolver.h"

#include <QDebug>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace orvanta {

namespace {

using hoardex::HoardexKey;
using hoardex::HoardexValue;
using Kind = hoardex::HoardexValue::Kind;

// The longest text key a box stores.
constexpr int kMaxKeyBytes = 255;

QString norm(const QJsonValue &v)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString text = v.isString() ? v.toString() : (v.isUndefined() || v.isNull() ? QString() : v.toVariant().toString());
    text = text.trimmed().replace(blanks, QStringLiteral(" "));
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= u'\u09E6' && u <= u'\u09EF')
            c = QChar(char16_t(u'0' + (u - u'\u09E6')));
    }
    return text;
}

QString lowerTrimmed(const QString &s) { return s.trimmed().toLower(); }

} // namespace

DerivedDoseStore::DerivedDoseStore(MedicineStoreDeps deps)
    : _deps(std::move(deps)), _box(box_names::kDerivedDoseDefaults, &_deps)
{}

QCoro::Task<void> DerivedDoseStore::init() { co_await _box.open(); }

QString DerivedDoseStore::baseKey(const QString &name)
{
    // Plain character tests rather than patterns: the brand index runs this over every
    // catalogue row.
    static const QSet<QString> units{QStringLiteral("mg"),   QStringLiteral("mcg"),   QStringLiteral("µg"),
                                     QStringLiteral("ug"),   QStringLiteral("gm"),    QStringLiteral("g"),
                                     QStringLiteral("ml"),   QStringLiteral("iu"),    QStringLiteral("%"),
                                     QStringLiteral("unit"), QStringLiteral("units"), QStringLiteral("mmol")};
    const QString lowered = MedicineFormHelpers::stripFormPrefix(name.trimmed()).toLower();
    QString out;
    out.reserve(lowered.size());
    qsizetype i = 0;
    const qsizetype n = lowered.size();
    while (i < n) {
        while (i < n && lowered.at(i).isSpace())
            ++i;
        const qsizetype start = i;
        bool digit = false;
        while (i < n && !lowered.at(i).isSpace()) {
            digit = digit || (lowered.at(i) >= QLatin1Char('0') && lowered.at(i) <= QLatin1Char('9'));
            ++i;
        }
        if (i == start || digit)
            continue;
        const QStringView token = QStringView(lowered).mid(start, i - start);
        if (token == u"+")
            continue;
        const qsizetype slash = token.indexOf(QLatin1Char('/'));
        if (units.contains((slash < 0 ? token : token.left(slash)).toString()))
            continue;
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += token;
    }
    return out;
}

QList<DoseMemory> DerivedDoseStore::read(const ValueBox &box, const QString &key) const
{
    const HoardexValue value = box.get(HoardexKey(key));
    QList<DoseMemory> out;
    if (value.kind() != Kind::List)
        return out;
    for (const HoardexValue &item : value.toList().items) {
        if (item.kind() != Kind::Map)
            continue;
        try {
            out.append(DoseMemory::fromMap(CachedCredentialsAdapter::toJson(item).toObject(), _deps.now()));
        } catch (const FormatError &e) {
            throw FormatError(
                QStringLiteral("DerivedDoseStore: the value under \"%1\" cannot be read: %2").arg(key, e.message()));
        }
    }
    return out;
}

QCoro::Task<void> DerivedDoseStore::write(std::shared_ptr<ValueBox> box, QString key, QList<DoseMemory> list)
{
    if (list.isEmpty()) {
        auto removal = box->remove(HoardexKey(key));
        co_await removal;
        co_return;
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const DoseMemory &a, const DoseMemory &b) { return a.usageCount > b.usageCount; });
    hoardex::ValueList items;
    for (const DoseMemory &d : list)
        items.items.push_back(CachedCredentialsAdapter::fromJson(d.toMap()));
    auto put = box->put(HoardexKey(key), HoardexValue(std::move(items)));
    co_await put;
}

bool DerivedDoseStore::applies(const DoseMemory &entry, const QString &form)
{
    return entry.scheduleData.isEmpty() || DefaultDoseResolver::isFormCompatible(form, entry.formType);
}

bool DerivedDoseStore::sameTiming(const QJsonValue &a, const QJsonValue &b)
{
    if (!a.isArray() || !b.isArray())
        return false;
    const QJsonArray x = a.toArray(), y = b.toArray();
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i) {
        const QJsonValue p = x.at(i), q = y.at(i);
        const bool pNone = p.isNull() || p.isUndefined(), qNone = q.isNull() || q.isUndefined();
        if (pNone || qNone) {
            if (pNone != qNone)
                return false;
            continue;
        }
        if (!p.isDouble() || !q.isDouble())
            throw FormatError(QStringLiteral("DerivedDoseStore: a timing element is not a number"));
        if (p.toDouble() != q.toDouble())
            return false;
    }
    return true;
}

bool DerivedDoseStore::sameConfiguration(const DoseMemory &entry, const QList<QJsonObject> &maps, const QString &advice)
{
    if (norm(entry.advice) != norm(advice))
        return false;
    if (entry.scheduleData.isEmpty())
        return maps.isEmpty();
    if (maps.isEmpty())
        return false;
    const QJsonObject &mine = entry.scheduleData.first();
    const QJsonObject &given = maps.first();
    return sameTiming(mine.value(QStringLiteral("timing")), given.value(QStringLiteral("timing")))
        && norm(mine.value(QStringLiteral("duration_value"))) == norm(given.value(QStringLiteral("duration_value")))
        && norm(mine.value(QStringLiteral("duration_unit"))) == norm(given.value(QStringLiteral("duration_unit")));
}

QCoro::Task<std::optional<DoseMemory>> DerivedDoseStore::lookup(QString name, QString form)
{
    auto box = co_await _box.open();
    const QString key = baseKey(name);
    if (key.isEmpty())
        co_return std::nullopt;
    for (const DoseMemory &entry : read(*box, key))
        if (applies(entry, form))
            co_return entry;
    co_return std::nullopt;
}

QCoro::Task<bool> DerivedDoseStore::release(QString advice, QString name, QList<QJsonObject> scheduleMaps, QString form)
{
    auto box = co_await _box.open();
    const QString key = baseKey(name);
    if (key.isEmpty())
        co_return false;
    QList<DoseMemory> list = read(*box, key);
    const qsizetype removed = list.removeIf(
        [&](const DoseMemory &e) { return applies(e, form) && !sameConfiguration(e, scheduleMaps, advice); });
    if (removed == 0)
        co_return false;
    co_await write(box, key, list);
    qDebug().noquote() << QStringLiteral("DerivedDoseStore.release: released derived default for \"%1\"").arg(key);
    co_return true;
}

QCoro::Task<int> DerivedDoseStore::merge(QList<DoseMemory> entries)
{
    auto box = co_await _box.open();
    int stored = 0;
    for (const DoseMemory &entry : entries) {
        const QString key = baseKey(entry.medicineName);
        if (key.isEmpty())
            continue;
        if (key.toUtf8().size() > kMaxKeyBytes) {
            qWarning().noquote() << "DerivedDoseStore.merge: a name too long for a key is skipped";
            continue;
        }
        QList<DoseMemory> list = read(*box, key);
        const QString name = lowerTrimmed(entry.medicineName);
        list.removeIf([&name](const DoseMemory &e) { return lowerTrimmed(e.medicineName) == name; });
        DoseMemory kept = entry;
        kept.isDefault = true;
        kept.source = DoseMemory::kSourceDerived;
        list.append(kept);
        co_await write(box, key, list);
        ++stored;
    }
    co_return stored;
}

QCoro::Task<void> DerivedDoseStore::removeByNames(QStringList names)
{
    if (names.isEmpty())
        co_return;
    auto box = co_await _box.open();
    for (const QString &name : names) {
        const QString key = baseKey(name);
        if (key.isEmpty())
            continue;
        QList<DoseMemory> list = read(*box, key);
        const QString wanted = lowerTrimmed(name);
        if (list.removeIf([&wanted](const DoseMemory &e) { return lowerTrimmed(e.medicineName) == wanted; }) > 0)
            co_await write(box, key, list);
    }
}

} // namespace orvanta
