#pragma once
// Patient identifiers. A patient created offline gets a temporary id made of the current
// offline prefix and "-"; ids beginning with "TMP-" are temporary whatever the prefix.

#include <QString>

namespace orvanta {

class PatientId
{
public:
    static constexpr const char *kDefaultOfflinePrefix = "TMP";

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
