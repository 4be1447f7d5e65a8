#include "utils/patient_id.h"

namespace orvanta {

namespace {
QString &currentPrefix()
{
    static QString prefix = QString::fromLatin1(PatientId::kDefaultOfflinePrefix);
    return prefix;
}
bool isAsciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }
} // namespace

QString PatientId::canonical(const QString &id)
{
    QString out;
    for (QChar c : id)
        if (isAsciiDigit(c))
            out.append(c);
    return out;
}

bool PatientId::isPidLike(const QString &id)
{
    const QString t = id.trimmed();
    if (t.isEmpty())
        return false;
    const QString digits = canonical(t);
    if (digits.size() < 7 || digits.size() > 10)
        return false;
    const bool lettered = t.front() == QLatin1Char('P') || t.front() == QLatin1Char('p');
    return (lettered ? t.mid(1) : t) == digits;
}

bool PatientId::same(const QString &a, const QString &b)
{
    const QString ta = a.trimmed();
    const QString tb = b.trimmed();
    if (ta.isEmpty() || tb.isEmpty())
        return false;
    if (isPidLike(ta) && isPidLike(tb) && canonical(ta) == canonical(tb))
        return true;
    return ta == tb;
}

QStringList PatientId::aliases(const QString &id)
{
    const QString t = id.trimmed();
    if (t.isEmpty())
        return {};
    if (isPidLike(t)) {
        const QString digits = canonical(t);
        return {digits, QLatin1Char('P') + digits};
    }
    return {t};
}

QString PatientId::newTempPid(const QStringList &existingIds, const QDate &today)
{
    const QString stem = normalizeOfflinePrefix(currentPrefix()) + QLatin1Char('-')
                         + QStringLiteral("%1%2").arg(today.month(), 2, 10, QLatin1Char('0')).arg(today.day(), 2, 10, QLatin1Char('0'));
    qint64 largest = 0;
    for (const QString &raw : existingIds) {
        const QString id = raw.trimmed();
        if (!id.startsWith(stem))
            continue;
        bool ok = false;
        const qint64 n = id.mid(stem.size()).toLongLong(&ok);
        if (ok && n > largest)
            largest = n;
    }
    const qint64 next = largest + 1;
    return stem + QStringLiteral("%1").arg(next, next <= 99 ? 2 : 3, 10, QLatin1Char('0'));
}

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
