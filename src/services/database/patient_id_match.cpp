#include "services/database/patient_id_match.h"

#include "utils/patient_id.h"

namespace orvanta {

namespace {

bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The digits of a PID-like id without its optional "P"; empty when the id is not PID-like.
QString pidDigits(const QString &id)
{
    QStringView t = QStringView(id).trimmed();
    if (t.startsWith(QLatin1Char('P'), Qt::CaseInsensitive))
        t = t.mid(1);
    if (!allDigits(t) || t.size() < 7 || t.size() > 10)
        return QString();
    return t.toString();
}

} // namespace

bool PatientIdMatch::isPidLike(const QString &id)
{
    return !pidDigits(id).isEmpty();
}

QString PatientIdMatch::canonical(const QString &id)
{
    QString out;
    for (QChar c : id)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.append(c);
    return out;
}

QSet<QString> PatientIdMatch::aliases(const QString &id)
{
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString digits = pidDigits(trimmed);
    if (digits.isEmpty())
        return {trimmed};
    return {digits, QLatin1Char('P') + digits};
}

bool PatientIdMatch::same(const QString &a, const QString &b)
{
    const QString ta = a.trimmed();
    const QString tb = b.trimmed();
    if (ta.isEmpty() || tb.isEmpty())
        return false;
    if (isPidLike(ta) && isPidLike(tb))
        return canonical(ta) == canonical(tb);
    return ta == tb;
}

QString PatientIdMatch::displayKey(const QString &id)
{
    const QString trimmed = id.trimmed();
    return isPidLike(trimmed) ? canonical(trimmed) : trimmed;
}

QString PatientIdMatch::newTempPid(const QStringList &idsInUse, const QDate &today)
{
    const QString stem = PatientId::offlinePrefix() + QLatin1Char('-')
                         + QStringLiteral("%1%2").arg(today.month(), 2, 10, QLatin1Char('0'))
                               .arg(today.day(), 2, 10, QLatin1Char('0'));
    qint64 largest = 0;
    for (const QString &id : idsInUse) {
        const QString upper = id.trimmed().toUpper();
        if (!upper.startsWith(stem))
            continue;
        bool ok = false;
        const qint64 n = QStringView(upper).mid(stem.size()).toLongLong(&ok);
        if (ok && n > largest)
            largest = n;
    }
    return stem + QStringLiteral("%1").arg(largest + 1, 2, 10, QLatin1Char('0'));
}

} // namespace orvanta
