#pragma once
// The idempotency key of one logical upload, made from what identifies it in the stored
// records: the doctor, and the records with the edit (or creation) time being sent. Every
// retry of the operation, in this run or after a restart, carries the same key, so the
// backend applies it once; a new edit is a new operation and gets a new key.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace orvanta::sync {

// A name-based (version 5) UUID of the doctor and the operation's description.
inline QByteArray operationKey(const QString &doctorId, const QString &operation)
{
    static const QUuid kNamespace = QUuid::fromString(QStringLiteral("{6f1f3c8e-52a4-4b8e-9d3e-0c7a1b2f4e51}"));
    return QUuid::createUuidV5(kNamespace, doctorId + QLatin1Char('\n') + operation).toByteArray(QUuid::WithoutBraces);
}

// "<id>@<ms since epoch>", the part of an operation one record contributes.
inline QString versionOf(const QString &id, const QDateTime &time)
{
    return id + QLatin1Char('@') + QString::number(time.toMSecsSinceEpoch());
}

// The upload of these prescription versions, in any order.
inline QByteArray prescriptionUploadKey(const QString &doctorId, QStringList versions)
{
    versions.sort();
    return operationKey(doctorId, QStringLiteral("prescriptions\n") + versions.join(QLatin1Char('\n')));
}

} // namespace orvanta::sync
