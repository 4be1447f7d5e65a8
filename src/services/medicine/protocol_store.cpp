#include "services/medicine/protocol_store.h"

#include "models/json_error.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/config/preferences.h"
#include "services/session/doctor_session_holder.h"
#include "utils/parse_failure_logger.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orvanta {

ProtocolStore::ProtocolStore(Deps deps, QObject *parent) : QObject(parent), _deps(std::move(deps))
{
}

QList<ProtocolTemplate> ProtocolStore::protocols()
{
    ensureLoaded();
    return _protocols;
}

void ProtocolStore::reload()
{
    _loaded = false;
    ensureLoaded();
    Q_EMIT changed();
}

void ProtocolStore::ensureLoaded()
{
    const DoctorScopedPrefs prefs(_deps.prefs, _deps.doctor);
    const QString scope = prefs.key(QString());
    if (_loaded && scope == _loadedFor)
        return;
    _loaded = true;
    _loadedFor = scope;
    _protocols.clear();
    _unreadable = false;

    const std::optional<QString> stored = prefs.getString(QLatin1String(kKey));
    if (!stored || stored->isEmpty())
        return;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(stored->toUtf8(), &error);
    if (!doc.isArray()) {
        _unreadable = true;
        ParseFailureLogger::log(QStringLiteral("not a JSON array"), QLatin1String(kKey), *stored,
                                QStringLiteral("ProtocolStore"));
        qWarning().noquote() << "ProtocolStore.load: stored protocols unreadable, kept aside";
        return;
    }
    const QJsonArray array = doc.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue element = array.at(i);
        try {
            if (!element.isObject())
                throw FormatError(QStringLiteral("element is not a map"));
            _protocols.append(DosingProtocols::fromJson(element.toObject(), nowMs()));
        } catch (const FormatError &e) {
            const QString raw = QString::fromUtf8(QJsonDocument(QJsonArray{element}).toJson(QJsonDocument::Compact));
            ParseFailureLogger::log(e, QLatin1String(kKey), raw, QStringLiteral("ProtocolStore"),
                                    QString::number(i));
        }
    }
    qInfo().noquote() << "ProtocolStore.load: protocols" << _protocols.size() << "of" << array.size();
}

bool ProtocolStore::save(const ProtocolTemplate &protocol)
{
    ensureLoaded();
    bool replaced = false;
    for (ProtocolTemplate &p : _protocols) {
        if (p.id == protocol.id) {
            p = protocol;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        _protocols.append(protocol);
    const bool ok = store();
    Q_EMIT changed();
    return ok;
}

bool ProtocolStore::remove(const QString &id)
{
    ensureLoaded();
    _protocols.removeIf([&id](const ProtocolTemplate &p) { return p.id == id; });
    const bool ok = store();
    Q_EMIT changed();
    return ok;
}

bool ProtocolStore::store()
{
    const DoctorScopedPrefs prefs(_deps.prefs, _deps.doctor);
    if (_unreadable) {
        // Keep the unreadable text before it is replaced, never over an earlier copy.
        QString copyKey = QLatin1String(kUnreadableKey);
        if (prefs.containsKey(copyKey))
            copyKey += QLatin1Char('_') + QString::number(nowMs());
        const QString old = prefs.getString(QLatin1String(kKey)).value_or(QString());
        if (!prefs.setString(copyKey, old)) {
            qWarning().noquote() << "ProtocolStore.save: could not keep the unreadable text; not saved";
            return false;
        }
        _unreadable = false;
    }
    QJsonArray array;
    for (const ProtocolTemplate &p : _protocols)
        array.append(DosingProtocols::toJson(p));
    const QString text = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    const bool ok = prefs.setString(QLatin1String(kKey), text);
    if (!ok)
        qWarning().noquote() << "ProtocolStore.save: preference not written; protocols" << _protocols.size();
    return ok;
}

} // namespace orvanta
