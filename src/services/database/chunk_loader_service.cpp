#include "services/database/chunk_loader_service.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

namespace orvanta {

namespace {
// Runs on the worker: reads and decodes, shares nothing.
std::optional<QJsonArray> decodeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isArray())
        return std::nullopt;
    return doc.array();
}
} // namespace

QString ChunkLoaderService::defaultDataRoot() { return QCoreApplication::applicationDirPath(); }

QCoro::Task<QJsonArray> ChunkLoaderService::loadCdssDrugDatabase(QString dataRoot)
{
    const QString path = dataRoot + QLatin1Char('/') + QString::fromLatin1(kCdssDatabaseFile);
    try {
        const std::optional<QJsonArray> drugs = co_await QtConcurrent::run(decodeFile, path);
        if (!drugs)
            co_return QJsonArray();
        qDebug().noquote() << "✓ Loaded" << drugs->size() << "drugs from complete file";
        co_return *drugs;
    } catch (...) {
        co_return QJsonArray();
    }
}

} // namespace orvanta
