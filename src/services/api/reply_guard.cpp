#include "services/api/reply_guard.h"

#include <QNetworkReply>

namespace orvanta {

ReplyGuard::~ReplyGuard()
{
    if (!_reply)
        return;
    // Only the data signals: disconnecting everything would also cut the reply from its
    // network thread (the abort would never be sent) and from its destroyed() clean-up.
    QObject::disconnect(_reply, &QIODevice::readyRead, nullptr, nullptr);
    QObject::disconnect(_reply, &QNetworkReply::downloadProgress, nullptr, nullptr);
    QObject::disconnect(_reply, &QNetworkReply::uploadProgress, nullptr, nullptr);
    if (!_reply->isFinished())
        _reply->abort();
    _reply->deleteLater();
}

} // namespace orvanta
