#pragma once
// The record store engine: opens, finds and deletes named boxes in one home folder, and is
// the type registry every box encodes and decodes with.
//
// Box names are case-insensitive and become file names: after lower-casing a name must
// consist of a-z, 0-9, "_" and "-" (1 to 200 characters), anything else is refused before
// the file system is touched.
//
// What a crash can do: an acknowledged write (its task completed) has been fdatasync'ed and
// survives a kill -9 or a power cut, whole. A putAll or deleteAll interrupted before it was
// acknowledged can be partly applied: its frames go out in one write, but the kernel may stop
// a killed write at a page boundary and the format has no batch marker, so the box can come
// back holding the batch's first frames and not the rest (the torn frame is cut off by crash
// recovery, or fails the open without it).
//
// Reads: an open checks every frame and keeps each value's bytes; the value is built on its
// first read and kept, and every later read hands out that same value, never a deep copy (a
// record is the same object; a map or list shares its data until the caller changes it).
// A point read is one hash probe.
//
// Known limitation of the fixed file format: encrypted values carry no authentication
// (AES-256-CBC with a CRC-32 per frame), so tampering is detected only by chance.

#include "hoardex/box/box.h"
#include "hoardex/crypto/hoardex_cipher.h"
#include "hoardex/registry/type_registry.h"
#include "hoardex/util/completion.h"

#include <QCoro/QCoroTask>
#include <QHash>

#include <functional>
#include <memory>

namespace hoardex {

class BackendManager;
class StorageBackendVm;

class HoardexImpl : public TypeRegistryImpl
{
public:
    HoardexImpl();
    ~HoardexImpl() override;

    void init(const QString &homePath);
    std::optional<QString> homePath() const { return _homePath; }

    // Opens (or returns the open) box of T. Concurrent opens of one name share one open.
    template<typename T>
    QCoro::Task<std::shared_ptr<Box<T>>> openBox(QString name, std::shared_ptr<HoardexCipher> encryptionCipher = nullptr,
                                                 bool crashRecovery = true)
    {
        auto box = co_await openBoxInternal(std::move(name), typeid(T), boxTypeName<T>(), &makeBox<T>,
                                            std::move(encryptionCipher), crashRecovery);
        co_return std::static_pointer_cast<Box<T>>(box);
    }

    // The open box of T, or HoardexError when it is not open or open with another type.
    template<typename T>
    std::shared_ptr<Box<T>> box(const QString &name) const
    {
        return std::static_pointer_cast<Box<T>>(getBoxInternal(name, typeid(T)));
    }

    bool isBoxOpen(const QString &name) const;
    QCoro::Task<bool> boxExists(QString name);
    QCoro::Task<void> deleteBoxFromDisk(QString name);
    // 32 bytes from the secure random source: the key of an encrypted box.
    QByteArray generateSecureKey() const;

    std::shared_ptr<BoxBaseImpl> getBoxWithoutCheckInternal(const QString &name) const;
    // Removes the name from the open and pending tables (only while `box` is the one open).
    void unregisterBox(const QString &name, const BoxBaseImpl *box = nullptr);

    // Lower-cases and checks a box name; HoardexError for a name that cannot be a file stem.
    static QString normalizeBoxName(const QString &name);

private:
    using BoxFactory = std::shared_ptr<BoxBaseImpl> (*)(HoardexImpl &, const QString &,
                                                        std::shared_ptr<StorageBackendVm>);
    template<typename T>
    static std::shared_ptr<BoxBaseImpl> makeBox(HoardexImpl &engine, const QString &name,
                                                std::shared_ptr<StorageBackendVm> backend)
    {
        return std::make_shared<Box<T>>(engine, name, std::move(backend), typeid(T), boxTypeName<T>());
    }

    QCoro::Task<std::shared_ptr<BoxBaseImpl>> openBoxInternal(QString name, std::type_index type, QString typeName,
                                                              BoxFactory factory,
                                                              std::shared_ptr<HoardexCipher> cipher,
                                                              bool crashRecovery);
    std::shared_ptr<BoxBaseImpl> getBoxInternal(const QString &name, std::type_index type) const;
    BackendManager &backendManager();
    void registerDefaultAdapters();

    QHash<QString, std::shared_ptr<BoxBaseImpl>> _openBoxes;
    QHash<QString, Completion> _pendingOpens;
    std::unique_ptr<BackendManager> _backendManager;
    std::optional<QString> _homePath;
};

// The process-wide engine.
HoardexImpl &Hoardex();

// Initialises the process-wide engine in the documents folder (background entry points).
QCoro::Task<void> initForApp(HoardexImpl &engine);

} // namespace hoardex
