#pragma once
// QR codes through libqrencode: the smallest version that holds the text, error correction M
// for texts of up to 100 characters and L for longer ones.

#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

struct QrCodeMatrix
{
    enum class Level {
        L,
        M
    };

    int version = 0;
    Level level = Level::M;
    // Rows of modules, true for dark.
    QList<QList<bool>> modules;

    // The level a text of this length is encoded with.
    static Level levelFor(const QString &data);
    // Nothing when the text cannot be encoded (too long for any version); the reason is logged.
    static std::optional<QrCodeMatrix> encode(const QString &data);
};

} // namespace orvanta
