#pragma once
// Moves a box that was written in the clear into its encrypted form, once, losing nothing.
//
// The plain file "<box>.hoardex" (its first frame checks out without a key) is first renamed
// to "<box>_plain_moving.hoardex"; then every entry of that copy whose key the encrypted box
// does not hold yet is written into the encrypted box, and only then is the copy deleted. A
// run cut short anywhere leaves the copy, and the next call finishes the move without
// overwriting what was written since. Event loop thread only.

#include "hoardex/box/box.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace orvanta {

class SafeHoardex;

class PlainBoxEncryption
{
public:
    PlainBoxEncryption() = delete;

    using OpenEncrypted = std::function<QCoro::Task<std::shared_ptr<hoardex::Box<hoardex::HoardexValue>>>()>;

    // True when the box's file exists and its first frame was written without a cipher.
    static bool isPlainOnDisk(const SafeHoardex &opener, const QString &boxName);
    // Moves the plain box `boxName` into the box `openEncrypted` opens (under the same name);
    // the number of entries moved. Does nothing without a store folder or a plain file.
    static QCoro::Task<int> migrate(SafeHoardex &opener, QString boxName, OpenEncrypted openEncrypted);
};

} // namespace orvanta
