#pragma once
// The report of one synchronisation run: how many records went up, came down or met a
// conflict, and one text per failure in the order met. An empty error list is an error-free
// run. Immutable once made; the full synchronisation sums the reports of its steps.

#include <QString>
#include <QStringList>

namespace orvanta {

struct SyncResult
{
    int uploaded = 0;
    int downloaded = 0;
    int conflicts = 0;
    QStringList errors;

    bool isSuccess() const { return errors.isEmpty(); }

    // All counts 0 and the one error text.
    static SyncResult error(const QString &text);
    // All counts 0 and "No internet connection".
    static SyncResult offline();

    static inline const QString kNoInternet = QStringLiteral("No internet connection");

    friend SyncResult operator+(const SyncResult &a, const SyncResult &b);
    friend bool operator==(const SyncResult &a, const SyncResult &b) = default;
};

} // namespace orvanta
