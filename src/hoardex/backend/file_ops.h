#pragma once
// The POSIX file operations of the backend, with the syncs that make them durable.
// Functions returning QString give an empty text on success and the failure otherwise
// (they run on worker threads); the others throw HoardexFileError.

#include <QByteArray>
#include <QString>

#include <unistd.h>
#include <utility>
#include <vector>

namespace hoardex::fileops {

int openReadWrite(const QString &path);
qint64 fileSize(int fd, const QString &path);
// Creates the file when missing, then takes an exclusive lock without waiting.
// Refused: HoardexFileError whose text contains "lock failed".
int acquireLock(const QString &lockPath);

QString writeAllAndSync(int fd, qint64 offset, const QByteArray &bytes, const QString &path);
void truncateAndSync(int fd, qint64 length, const QString &path);
void truncateQuietly(int fd, qint64 length);
// Copies the (offset, length) ranges of `fd` into a new file at compactPath and syncs it.
QString copyRangesAndSync(int fd, const std::vector<std::pair<qint64, qint64>> &ranges, const QString &path,
                          const QString &compactPath);

void createEmptyAndSync(const QString &path);
void renameAndSyncDir(const QString &from, const QString &to);
void removeAndSyncDir(const QString &path);
void removeQuietly(const QString &path);
void syncDir(const QString &dir);
bool exists(const QString &path);

// The file next to `path` with the same stem and another extension.
QString siblingWithExt(const QString &path, const QString &ext);

} // namespace hoardex::fileops
