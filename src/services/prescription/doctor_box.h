#pragma once
// How the prescription record services reach one box of the signed-in doctor.
//
// `opened` looks the doctor's box up when it is open and does no I/O (null while it is shut);
// `open` opens it, or hands back the open one, and fails with the opener's error. A service
// asks for the doctor once at the start of an operation and passes his id, so an operation
// never writes into the box of a doctor who signed in after it started.
//
// catalogueDoctorBox builds one over the box catalogue: the per-user name and, where the
// table says so, the cipher over the master key. The composition root and tests both use it.

#include "services/database/box_catalogue.h"
#include "services/database/safe_hoardex.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace orvanta {

template<typename T> struct DoctorBox
{
    using BoxPtr = std::shared_ptr<hoardex::Box<T>>;

    std::function<BoxPtr(const QString &doctorId)> opened;
    std::function<QCoro::Task<BoxPtr>(QString doctorId)> open;
};

namespace doctor_box_detail {
// A coroutine of its own with every argument by value: it must not read the captures of the
// lambda that started it once it has been suspended.
template<typename T>
QCoro::Task<std::shared_ptr<hoardex::Box<T>>> openFromCatalogue(SafeHoardex *opener, QString baseName, QString doctorId,
                                                                std::function<QCoro::Task<QByteArray>()> masterKey)
{
    QByteArray key;
    if (masterKey) {
        auto fetch = masterKey();
        key = co_await fetch;
    }
    auto open = BoxCatalogue::open<T>(*opener, baseName, doctorId, key);
    co_return co_await open;
}
} // namespace doctor_box_detail

// `baseName` must be a per-user entry of the catalogue; `masterKey` gives the 32-byte key. The
// opener outlives the box's use.
template<typename T>
DoctorBox<T> catalogueDoctorBox(SafeHoardex &opener, QString baseName,
                                std::function<QCoro::Task<QByteArray>()> masterKey)
{
    Q_ASSERT_X(BoxCatalogue::isPerUser(baseName), "catalogueDoctorBox", "a doctor's box must be per user");
    DoctorBox<T> box;
    SafeHoardex *through = &opener;
    box.opened = [through, baseName](const QString &doctorId) -> typename DoctorBox<T>::BoxPtr {
        const QString name = BoxCatalogue::nameFor(baseName, doctorId);
        auto &engine = through->engine();
        return engine.isBoxOpen(name) ? engine.box<T>(name) : nullptr;
    };
    box.open = [through, baseName, masterKey](QString doctorId) {
        return doctor_box_detail::openFromCatalogue<T>(through, baseName, std::move(doctorId), masterKey);
    };
    return box;
}

} // namespace orvanta
