#pragma once
// The doctor's own dosing protocols, one list shared by every medicine line editor, kept in
// the doctor-scoped preference "custom_protocol_templates_v1" as a JSON array.
//
// Reading skips an element that is not a readable protocol (one parse-failure line each) and
// keeps the others. When the stored text is not a JSON array at all, it is copied to
// "custom_protocol_templates_v1_unreadable" (with a time suffix when that key is taken) before
// the first save replaces it, so nothing a
// doctor made is lost unread. Event loop thread only.

#include "services/medicine/dosing_protocols.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace orvanta {

class DoctorSessionHolder;
class Preferences;

class ProtocolStore : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kKey = "custom_protocol_templates_v1";
    static constexpr const char *kUnreadableKey = "custom_protocol_templates_v1_unreadable";

    struct Deps
    {
        Preferences &prefs;
        const DoctorSessionHolder &doctor;
        std::function<QDateTime()> clock = &QDateTime::currentDateTimeUtc;
    };
    explicit ProtocolStore(Deps deps, QObject *parent = nullptr);

    // The signed-in doctor's protocols in the order they were made; read from the preference
    // on first use and after each sign-in change.
    QList<ProtocolTemplate> protocols();
    // Replaces the protocol with the same id, or appends it; stores the list. False when the
    // preference could not be written (the list in memory keeps the change).
    bool save(const ProtocolTemplate &protocol);
    // Removes every protocol with this id and stores the list.
    bool remove(const QString &id);
    // Reads the preference again (another process or a test wrote it).
    void reload();
    qint64 nowMs() const { return _deps.clock().toMSecsSinceEpoch(); }

Q_SIGNALS:
    void changed();

private:
    void ensureLoaded();
    bool store();

    Deps _deps;
    QList<ProtocolTemplate> _protocols;
    QString _loadedFor; // the doctor's scope prefix the list belongs to
    bool _loaded = false;
    bool _unreadable = false; // the stored text was no JSON array and is not copied yet
};

} // namespace orvanta
