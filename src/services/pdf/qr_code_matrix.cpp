#include "services/pdf/qr_code_matrix.h"

#include <QDebug>

#include <cerrno>
#include <cstring>
#include <memory>

#include <qrencode.h>

namespace orvanta {

QrCodeMatrix::Level QrCodeMatrix::levelFor(const QString &data)
{
    // Long payloads trade correction for capacity; 100 characters still get M.
    return data.size() > 100 ? Level::L : Level::M;
}

std::optional<QrCodeMatrix> QrCodeMatrix::encode(const QString &data)
{
    const Level level = levelFor(data);
    const QByteArray utf8 = data.toUtf8();
    errno = 0;
    std::unique_ptr<QRcode, void (*)(QRcode *)> code(
        QRcode_encodeString8bit(utf8.constData(), 0, level == Level::L ? QR_ECLEVEL_L : QR_ECLEVEL_M), QRcode_free);
    if (!code) {
        qWarning().noquote() << "❌ QR code validation failed: " + QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    QrCodeMatrix m;
    m.version = code->version;
    m.level = level;
    const int width = code->width;
    m.modules.reserve(width);
    for (int y = 0; y < width; ++y) {
        QList<bool> row;
        row.reserve(width);
        for (int x = 0; x < width; ++x)
            row.append(code->data[y * width + x] & 1);
        m.modules.append(row);
    }
    return m;
}

} // namespace orvanta
