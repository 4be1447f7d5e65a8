#include "hoardex/binary/frame.h"

namespace hoardex {

QString Frame::toString() const
{
    const QString len = length < 0 ? QStringLiteral("null") : QString::number(length);
    if (deleted)
        return QStringLiteral("Frame.deleted(key: %1, length: %2)").arg(describe(key), len);
    return QStringLiteral("Frame(key: %1, value: %2, length: %3, offset: %4)")
        .arg(describe(key), describe(value), len, QString::number(offset));
}

} // namespace hoardex
