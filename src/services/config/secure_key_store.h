#pragma once
// Secure key storage: the system keychain behind one small interface.
//
// Every operation either completes or throws SecureKeyStoreError (keychain missing, locked,
// refused). An absent entry is not an error: read gives nullopt, remove does nothing.
// Values never reach a log.

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace orvanta {

class SecureKeyStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class SecureKeyStore
{
public:
    virtual ~SecureKeyStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
};

// The system keychain through qtkeychain, under the service name "Orvanta RX". Never falls
// back to a plain-text file of its own.
class QtKeychainKeyStore final : public SecureKeyStore
{
public:
    explicit QtKeychainKeyStore(QString service = QStringLiteral("Orvanta RX"));
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QString _service;
};

// Memory only; `failing` makes every call throw, as a missing or locked keychain does, and
// `delayMs` makes every call wait on the event loop first, as a real keychain does.
class InMemoryKeyStore final : public SecureKeyStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    bool failing = false;
    int delayMs = 0;
    QHash<QString, QString> entries;
};

} // namespace orvanta
