#pragma once
// PDF files made for a preview or a share, kept in one folder of the user's own cache
// (0700, each file 0600), never in the shared temporary folder. Each file is removed when its
// dialog closes or its share ends; what a crash left behind is removed at start and sign-out.

#include <QByteArray>
#include <QString>

namespace orvanta {

class PrivatePdfFiles
{
public:
    struct Deps
    {
        // The folder the files go in; created (0700) when missing.
        QString folder;
    };
    explicit PrivatePdfFiles(Deps deps);

    // The folder inside the user's cache folder.
    static QString defaultFolder();

    // Writes (replacing a file of that name) and flushes; the path, or empty on failure.
    QString write(const QString &fileName, const QByteArray &bytes) const;
    // Only files inside the folder are removed; false when one could not be.
    bool remove(const QString &path) const;
    // Every file in the folder; the number removed.
    int removeLeftovers() const;
    QString folder() const { return _deps.folder; }

private:
    Deps _deps;
};

} // namespace orvanta
