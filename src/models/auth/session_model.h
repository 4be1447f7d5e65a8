#pragma once
// One signed-in device session of the doctor's account, as the backend lists it, with the two
// texts the session settings show on each row.

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace orvanta {

struct SessionModel
{
    int id = 0;
    QString device;
    QString lastUsed;   // ISO 8601, as the backend sent it
    QString createdAt;  // ISO 8601, as the backend sent it
    bool isCurrent = false;

    // Throws FormatError when "id", "device", "last_used" or "created_at" is missing or of the
    // wrong kind; "is_current" absent reads as false.
    static SessionModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // "Just now", "5m ago", "3h ago", "2d ago" relative to now (local time); `lastUsed`
    // unchanged when it is not a time. A time in the future is "Just now".
    QString formattedLastUsed() const;
    QString formattedLastUsedAt(const QDateTime &now) const;

    // A phone, tablet or laptop emoji chosen from the device text.
    QString deviceIcon() const;

    bool operator==(const SessionModel &) const = default;
};

} // namespace orvanta
