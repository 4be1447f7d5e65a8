#pragma once
// A fresh record store per test for the medicine memory stores: a local engine in a
// temporary folder behind the safe opener, a settable signed-in doctor, a fixed master key and
// a settable clock.

#include "hoardex/hoardex.h"
#include "services/database/safe_hoardex.h"
#include "services/medicine/medicine_store_deps.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvanta::test {

class MedicineStoreFixture : public ::testing::Test
{
protected:
    // Made before the stores a test keeps as members.
    MedicineStoreFixture()
    {
        engine = std::make_unique<hoardex::HoardexImpl>();
        engine->init(dir.path());
        opener = std::make_unique<SafeHoardex>(SafeHoardex::Deps{*engine, dir.path()});
    }

    // Closes every box and starts a new engine over the same folder: what a restart sees.
    void reopenEngine()
    {
        for (const QString &name : openNames) {
            if (auto box = engine->getBoxWithoutCheckInternal(name); box && box->isOpen())
                run(box->close());
        }
        opener.reset();
        engine = std::make_unique<hoardex::HoardexImpl>();
        engine->init(dir.path());
        opener = std::make_unique<SafeHoardex>(SafeHoardex::Deps{*engine, dir.path()});
    }

    MedicineStoreDeps deps()
    {
        MedicineStoreDeps d;
        d.opener = opener.get();
        d.doctorId = [this] { return doctor; };
        d.masterKey = []() -> QCoro::Task<QByteArray> { co_return QByteArray(32, '\x5a'); };
        d.clock = [this] { return now; };
        return d;
    }

    QString fileOf(const QString &boxName) const { return dir.file(boxName.toLower() + QStringLiteral(".hoardex")); }

    TempDir dir;
    std::unique_ptr<hoardex::HoardexImpl> engine;
    std::unique_ptr<SafeHoardex> opener;
    std::optional<QString> doctor = QStringLiteral("7");
    QDateTime now{QDate(2026, 3, 14), QTime(9, 30)};
    // Box names reopenEngine closes first.
    QStringList openNames;
};

} // namespace orvanta::test
