#pragma once
// The only way the application opens a record-store box.
//
// SafeHoardex::open<T>(name, cipher) adds to the engine's open:
//  - a box the engine already holds open is handed back untouched;
//  - a lock nobody holds any more (left by a process that died) is removed and the open
//    retried; a lock that a live process holds is never broken: the open waits 150 ms,
//    tries once more, and then fails with the engine's error;
//  - a box opened with a StoreCipher whose file is still written under the master key itself
//    (as every encrypted box was before the value key was derived from it) is written again,
//    frame by frame, under the derived key and then opened. The rewrite holds the box's lock
//    and replaces the file by an atomic rename, so a crash leaves the old or the new file whole
//    and the next open starts over; a failing rewrite leaves the file as it is and the box is
//    read with the master key for this run. Nothing is lost or set aside by it;
//  - an encrypted box whose first frame was written under another key is copied aside to
//    "<box>.locked-<ms>.hoardex" and reopened empty;
//  - a damaged box is copied aside to "<box>.corrupt-<ms>.hoardex" (and ".lock") first and
//    then reopened with crash recovery, which keeps every frame before the damage; only a
//    box that even crash recovery cannot read is reopened empty.
// Every copy, delete and probe failure stays inside the opener; the caller sees an error
// only when the last open of a path fails. Each heal is listed in healed() for the
// local-data screen. Nothing is deleted before a copy of it was attempted.
//
// One per engine, owned by the composition root; call from the event-loop thread.

#include "hoardex/crypto/hoardex_aes_cipher.h"
#include "hoardex/hoardex.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace orvanta {

// One box the opener had to heal in this run.
struct HealedBox
{
    QString boxName;                      // as passed to open (per-user names keep their tail)
    QString reason;                       // one of the SafeHoardex::kReason* texts
    std::optional<QString> preservedPath; // full path of the kept copy; absent when none was made
    qint64 sizeBytes = 0;                 // size of "<box>.hoardex" before healing; 0 when unknown
};

class SafeHoardex
{
public:
    struct Deps
    {
        hoardex::HoardexImpl &engine;
        // The store folder, where the opener probes, copies and removes files; the engine's
        // home folder when not given. With neither, no file is probed, copied or removed.
        std::optional<QString> homePath;
    };
    explicit SafeHoardex(Deps deps);
    ~SafeHoardex();
    SafeHoardex(const SafeHoardex &) = delete;
    SafeHoardex &operator=(const SafeHoardex &) = delete;

    static inline const QString kReasonKeyMismatch = QStringLiteral("could not be decrypted with the current key");
    static inline const QString kReasonDamagedKept = QStringLiteral("was damaged; every readable record was kept");
    static inline const QString kReasonDamagedEmpty = QStringLiteral("was damaged beyond reading; reopened empty");

    // Opens (or returns the open) box `name` of T. With a cipher the box's values are
    // encrypted with it. Fails with the engine's error only as described above.
    template<typename T>
    QCoro::Task<std::shared_ptr<hoardex::Box<T>>> open(QString name,
                                                       std::shared_ptr<hoardex::HoardexCipher> encryptionCipher
                                                       = nullptr)
    {
        auto box = co_await openBase(std::move(name), std::move(encryptionCipher), &rawOpenOf<T>);
        co_return std::static_pointer_cast<hoardex::Box<T>>(box);
    }

    // The boxes healed in this run, in healing order (a copy).
    QList<HealedBox> healed() const;
    // The store folder (see Deps).
    std::optional<QString> homePath() const;
    // The engine boxes are opened with.
    hoardex::HoardexImpl &engine() const;

    // --- internals shared with the implementation file and tests --------------------
    using RawOpen = QCoro::Task<std::shared_ptr<hoardex::BoxBaseImpl>> (*)(hoardex::HoardexImpl &, QString,
                                                                           std::shared_ptr<hoardex::HoardexCipher>,
                                                                           bool crashRecovery);

    // True when the text names a lock failure ("lock" in any case, or "being used by
    // another process", or an operating-system error code 33).
    static bool isLockFailure(const QString &errorText);
    // True when the first frame of the box file checks out under the cipher's key CRC (for a
    // StoreCipher, also under the master key it replaced: such a box is readable, after its
    // rewrite).
    bool keyOpensFirstFrame(const QString &name, const hoardex::HoardexCipher &cipher) const;

private:
    struct Impl;

    template<typename T>
    static QCoro::Task<std::shared_ptr<hoardex::BoxBaseImpl>> rawOpenOf(hoardex::HoardexImpl &engine, QString name,
                                                                        std::shared_ptr<hoardex::HoardexCipher> cipher,
                                                                        bool crashRecovery)
    {
        auto box = co_await engine.openBox<T>(std::move(name), std::move(cipher), crashRecovery);
        co_return std::static_pointer_cast<hoardex::BoxBaseImpl>(box);
    }

    QCoro::Task<std::shared_ptr<hoardex::BoxBaseImpl>> openBase(QString name,
                                                                std::shared_ptr<hoardex::HoardexCipher> cipher,
                                                                RawOpen rawOpen);

    std::unique_ptr<Impl> _impl;
};

} // namespace orvanta
