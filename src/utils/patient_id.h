#pragma once
// Patient identifiers. Server patients carry a PID of 7 to 10 digits, written with or without
// a leading "P"; a patient created offline gets a temporary id made of the current offline
// prefix, "-", month, day and a running number; ids beginning with "TMP-" are temporary
// whatever the prefix. Every part of the system compares and indexes ids through this class,
// so that "P0012345" and "0012345" are never two patients.
//
// Static and stateless apart from the offline prefix, which is read and written on the event
// loop thread only.

#include <QDate>
#include <QString>
#include <QStringList>

namespace orvanta {

class PatientId
{
public:
    static constexpr const char *kDefaultOfflinePrefix = "TMP";

    // Both present and non-blank, and either both PID-like with equal digits or equal as
    // trimmed texts (case-sensitive).
    static bool same(const QString &a, const QString &b);
    // Every character that is not an ASCII digit removed ("" for a null or empty id).
    static QString canonical(const QString &id);
    // Trimmed: at most one leading "P"/"p" followed by 7 to 10 ASCII digits and nothing else.
    static bool isPidLike(const QString &id);
    // Equivalent forms for indexing: {} for a blank id, {digits, "P" + digits} for a PID,
    // else {trimmed id}.
    static QStringList aliases(const QString &id);
    // A new temporary id for `today`: prefix-MMDD + 1 + the largest running number already
    // used after that stem among `existingIds` (2 digits up to 99, then 3 or more).
    static QString newTempPid(const QStringList &existingIds, const QDate &today = QDate::currentDate());

    // True when the trimmed, upper-cased id begins with the current offline prefix + "-" or
    // with "TMP-"; false for a null, empty or blank text.
    static bool isTempPid(const QString &id);

    // Trimmed, upper-cased, only A-Z kept; empty gives "TMP"; over 6 letters keeps the first
    // 6; a single letter gets a "T" appended.
    static QString normalizeOfflinePrefix(const QString &prefix);
    // Sets the process-wide offline prefix (normalised). It is "TMP" until set.
    static void setOfflinePrefix(const QString &prefix);
    static QString offlinePrefix();
};

} // namespace orvanta
