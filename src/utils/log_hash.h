#pragma once
// How a log line names a value that must not appear in it (an e-mail, a name): the first
// eight hex digits of its SHA-256, enough to tell entries apart and match them up.

#include <QCryptographicHash>
#include <QString>

namespace orvanta {

inline QString logHash(const QString &value)
{
    return QString::fromLatin1(QCryptographicHash::hash(value.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

} // namespace orvanta
