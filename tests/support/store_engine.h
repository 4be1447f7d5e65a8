#pragma once
// A record store of a test's own: an engine in the given folder behind the safe opener, an
// in-memory keychain and a key manager keeping its mirror file in the same folder.

#include "hoardex/hoardex.h"
#include "services/config/encryption_key_manager.h"
#include "services/config/secure_key_store.h"
#include "services/database/safe_hoardex.h"

#include <QString>

namespace orvanta::test {

struct StoreEngine
{
    explicit StoreEngine(const QString &folder)
        : engine(initialised(folder)), opener({*engine, folder}), keys({keychain, opener, folder})
    {}

    static std::unique_ptr<hoardex::HoardexImpl> initialised(const QString &folder)
    {
        auto e = std::make_unique<hoardex::HoardexImpl>();
        e->init(folder);
        return e;
    }

    InMemoryKeyStore keychain;
    std::unique_ptr<hoardex::HoardexImpl> engine;
    SafeHoardex opener;
    EncryptionKeyManager keys;
};

} // namespace orvanta::test
