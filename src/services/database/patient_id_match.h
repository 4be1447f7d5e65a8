#pragma once
// How the local stores compare and mint patient ids: PID-like display ids match by their
// digits, anything else by its trimmed text, and offline patients get temporary ids of the
// form <prefix>-<MMDD><sequence>.

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

namespace orvanta {

class PatientIdMatch
{
public:
    // 7 to 10 digits in all, after one optional leading "P"/"p"; nothing else.
    static bool isPidLike(const QString &id);
    // Every non-digit removed; "" for an empty id.
    static QString canonical(const QString &id);
    // For a PID-like id its bare digits and "P" + digits; otherwise the trimmed id; empty for
    // a blank id.
    static QSet<QString> aliases(const QString &id);
    // Both non-blank, and equal digits when both are PID-like, else equal trimmed text.
    static bool same(const QString &a, const QString &b);
    // The trimmed id, reduced to its digits when PID-like; "" for a blank id.
    static QString displayKey(const QString &id);

    // A temporary id for `today`: the current offline prefix, "-", MMDD, and one above the
    // largest sequence already used after that stem among `idsInUse` (at least two digits).
    static QString newTempPid(const QStringList &idsInUse, const QDate &today = QDate::currentDate());
};

} // namespace orvanta
