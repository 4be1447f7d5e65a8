#include "services/config/secure_key_store.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <qt6keychain/keychain.h>

namespace orvanta {

QtKeychainKeyStore::QtKeychainKeyStore(QString service) : _service(std::move(service)) {}

QCoro::Task<std::optional<QString>> QtKeychainKeyStore::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(_service);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    const auto error = job->error();
    const QString message = job->errorString();
    const QString value = job->textData();
    job->deleteLater();
    if (error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (error != QKeychain::NoError)
        throw SecureKeyStoreError(message.toStdString());
    co_return value;
}

QCoro::Task<void> QtKeychainKeyStore::write(QString key, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(_service);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    const auto error = job->error();
    const QString message = job->errorString();
    job->deleteLater();
    if (error != QKeychain::NoError)
        throw SecureKeyStoreError(message.toStdString());
}

QCoro::Task<void> QtKeychainKeyStore::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(_service);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    const auto error = job->error();
    const QString message = job->errorString();
    job->deleteLater();
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
        throw SecureKeyStoreError(message.toStdString());
}

QCoro::Task<std::optional<QString>> InMemoryKeyStore::read(QString key)
{
    if (delayMs > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    if (failing)
        throw SecureKeyStoreError("keychain unavailable");
    if (!entries.contains(key))
        co_return std::nullopt;
    co_return entries.value(key);
}

QCoro::Task<void> InMemoryKeyStore::write(QString key, QString value)
{
    if (delayMs > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    if (failing)
        throw SecureKeyStoreError("keychain unavailable");
    entries.insert(key, value);
    co_return;
}

QCoro::Task<void> InMemoryKeyStore::remove(QString key)
{
    if (delayMs > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    if (failing)
        throw SecureKeyStoreError("keychain unavailable");
    entries.remove(key);
    co_return;
}

} // namespace orvanta
