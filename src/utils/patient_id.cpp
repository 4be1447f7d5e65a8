#include "utils/patient_id.h"

namespace orvanta {

namespace {
QString &currentPrefix()
{
    static QString prefix = QString::fromLatin1(PatientId::kDefaultOfflinePrefix);
    return prefix;
}
} // namespace

bool PatientId::isTempPid(const QString &id)
{
    const QString upper = id.trimmed().toUpper();
    if (upper.isEmpty())
        return false;
    return upper.startsWith(currentPrefix() + QLatin1Char('-')) || upper.startsWith(QLatin1String("TMP-"));
}

QString PatientId::normalizeOfflinePrefix(const QString &prefix)
{
    QString letters;
    for (QChar c : prefix.trimmed().toUpper())
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            letters.append(c);
    if (letters.isEmpty())
        return QString::fromLatin1(kDefaultOfflinePrefix);
    if (letters.size() > 6)
        return letters.left(6);
    if (letters.size() == 1)
        return letters + QLatin1Char('T');
    return letters;
}

void PatientId::setOfflinePrefix(const QString &prefix)
{
    currentPrefix() = normalizeOfflinePrefix(prefix);
}

QString PatientId::offlinePrefix()
{
    return currentPrefix();
}

} // namespace orvanta
