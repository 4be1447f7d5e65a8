#include "services/medicine/generic_dose_default_service.h"

#include "models/json_error.h"
#include "models/medicine/schedules/schedule_factory.h"
#include "services/medicine/generic_key_resolver.h"
#include "utils/error_text.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

#include <exception>

namespace orvanta {

namespace {
using hoardex::HoardexKey;
using hoardex::HoardexValue;
using Kind = hoardex::HoardexValue::Kind;

QString overrideKey(const QString &genericKey) { return QStringLiteral("override_") + genericKey; }
} // namespace

GenericDoseDefaultService::GenericDoseDefaultService(Deps deps)
    : _deps(std::move(deps)), _box(box_names::kGenericDoseOverrides, &_deps.store)
{}

QCoro::Task<void> GenericDoseDefaultService::init()
{
    auto box = co_await overridesBox();
    if (box)
        qDebug().noquote() << "GenericDoseDefaultService.init: override box open (" + QString::number(box->length())
                + " entries)";
}

QCoro::Task<std::shared_ptr<GenericDoseDefaultService::ValueBox>> GenericDoseDefaultService::overridesBox()
{
    if (!_deps.store.doctor())
        co_return std::shared_ptr<ValueBox>();
    std::exception_ptr failure;
    try {
        co_return co_await _box.open();
    } catch (...) {
        failure = std::current_exception();
    }
    qWarning().noquote() << "GenericDoseDefaultService.init: failed: " + errorText(failure);
    co_return std::shared_ptr<ValueBox>();
}

QHash<QString, DoseDefault> GenericDoseDefaultService::parseBuiltIns(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (!doc.isArray())
        throw FormatError(QStringLiteral("the built-in defaults are not a JSON list (%1)").arg(error.errorString()));
    QHash<QString, DoseDefault> table;
    int unsourced = 0;
    for (const QJsonValue &row : doc.array()) {
        if (!row.isObject())
            throw FormatError(QStringLiteral("a built-in default is not a map"));
        // A default without a named reference is not offered: it would be an invented dose.
        const QJsonValue source = row.toObject().value(QStringLiteral("source"));
        if (!source.isString() || source.toString().trimmed().isEmpty()
            || source.toString() == QLatin1String("ai_generated")) {
            ++unsourced;
            continue;
        }
        const DoseDefault d = DoseDefault::fromJson(row.toObject());
        table.insert(d.generic + QLatin1Char('|') + d.form, d);
    }
    if (unsourced > 0)
        qWarning().noquote() << QStringLiteral(
                                    "GenericDoseDefaultService.parseBuiltIns: %1 row(s) without a source skipped")
                                    .arg(unsourced);
    return table;
}

void GenericDoseDefaultService::ensureBuiltInsLoaded()
{
    if (_builtIns)
        return;
    try {
        const auto text = _deps.loadBuiltIns ? _deps.loadBuiltIns() : std::nullopt;
        if (!text)
            throw std::runtime_error("the data file is missing or unreadable");
        _builtIns = parseBuiltIns(*text);
        qDebug().noquote()
            << QStringLiteral("GenericDoseDefaultService.load: %1 built-in defaults").arg(_builtIns->size());
    } catch (const std::exception &e) {
        _builtIns.emplace();
        qWarning().noquote() << "GenericDoseDefaultService.load: failed to load built-ins: "
                + QString::fromUtf8(e.what());
    }
}

std::optional<DoseDefault> GenericDoseDefaultService::getBuiltIn(const QString &genericName, const QString &form)
{
    ensureBuiltInsLoaded();
    const auto it = _builtIns->constFind(GenericKeyResolver::keyFor(genericName, form));
    if (it == _builtIns->constEnd())
        return std::nullopt;
    return *it;
}

QCoro::Task<std::optional<DoseDefault>> GenericDoseDefaultService::getOverride(QString genericName, QString form)
{
    auto box = co_await overridesBox();
    if (!box)
        co_return std::nullopt;
    const QString key = overrideKey(GenericKeyResolver::keyFor(genericName, form));
    const HoardexValue value = box->get(HoardexKey(key));
    if (value.isNull())
        co_return std::nullopt;
    try {
        if (value.kind() != Kind::String)
            throw FormatError(QStringLiteral("not a JSON text"));
        const QJsonDocument doc = QJsonDocument::fromJson(value.toString().toUtf8());
        if (!doc.isObject())
            throw FormatError(QStringLiteral("not a JSON map"));
        co_return DoseDefault::fromJson(doc.object());
    } catch (const std::exception &e) {
        qWarning().noquote() << "GenericDoseDefaultService.getOverride: corrupt override " + key + ": "
                + QString::fromUtf8(e.what());
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<ResolvedDefault>> GenericDoseDefaultService::resolveDefaultFor(QString genericName,
                                                                                         QString form)
{
    if (genericName.isEmpty())
        co_return std::nullopt;
    if (auto own = co_await getOverride(genericName, form))
        co_return ResolvedDefault{*own, true};
    if (auto builtIn = getBuiltIn(genericName, form))
        co_return ResolvedDefault{*builtIn, false};
    co_return std::nullopt;
}

QCoro::Task<QSet<QString>> GenericDoseDefaultService::tombstones()
{
    QSet<QString> out;
    auto box = co_await overridesBox();
    if (!box)
        co_return out;
    const HoardexValue value = box->get(HoardexKey(kTombstones));
    if (value.kind() == Kind::StringList) {
        for (const QString &s : value.toStringList())
            out.insert(s);
    } else if (value.kind() == Kind::List) {
        for (const HoardexValue &v : value.toList().items)
            if (v.kind() == Kind::String)
                out.insert(v.toString());
    }
    co_return out;
}

QCoro::Task<void> GenericDoseDefaultService::setOverride(QString genericName, QString form, QJsonObject schedule,
                                                         QString advice)
{
    auto box = co_await overridesBox();
    if (!box)
        co_return;
    DoseDefault d;
    d.generic = GenericKeyResolver::normalize(genericName);
    d.form = ScheduleFactory::getScheduleTypeFromFormCode(form);
    d.schedule = schedule;
    d.advice = advice;
    d.source = QStringLiteral("doctor_override");
    d.needsReview = false;
    const QString key = d.generic + QLatin1Char('|') + d.form;
    auto put = box->put(HoardexKey(overrideKey(key)),
                        QString::fromUtf8(QJsonDocument(d.toJson()).toJson(QJsonDocument::Compact)));
    co_await put;
    QSet<QString> dead = co_await tombstones();
    if (dead.remove(key)) {
        const QStringList list(dead.cbegin(), dead.cend());
        auto write = box->put(HoardexKey(kTombstones), list);
        co_await write;
    }
}

QCoro::Task<void> GenericDoseDefaultService::deleteOverride(QString genericName, QString form)
{
    auto box = co_await overridesBox();
    if (!box)
        co_return;
    const QString key = GenericKeyResolver::keyFor(genericName, form);
    auto removal = box->remove(HoardexKey(overrideKey(key)));
    co_await removal;
    QSet<QString> dead = co_await tombstones();
    dead.insert(key);
    const QStringList list(dead.cbegin(), dead.cend());
    auto write = box->put(HoardexKey(kTombstones), list);
    co_await write;
}

bool GenericDoseDefaultService::matchesBuiltIn(const QString &genericName, const QString &form,
                                               const QJsonObject &schedule, const QString &advice)
{
    const auto builtIn = getBuiltIn(genericName, form);
    if (!builtIn)
        return false;
    // Compared as written text, so the order of keys counts.
    return QJsonDocument(builtIn->schedule).toJson(QJsonDocument::Compact)
        == QJsonDocument(schedule).toJson(QJsonDocument::Compact)
        && builtIn->advice == advice;
}

} // namespace orvanta
