#pragma once
// What the medicine memory stores are built with: who is signed in, the master key of the
// encrypted boxes and the clock. The composition root fills it once; tests give their own.
//
// DoctorStoreBox<T> is the one way these stores reach a box: the catalogued box of the doctor
// signed in at the start of the call, opened through BoxCatalogue::open (encrypted per the
// catalogue) and kept until the doctor changes.

#include "hoardex/box/box.h"
#include "services/database/box_catalogue.h"
#include "services/database/safe_hoardex.h"
#include "services/session/doctor_session.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace orvanta {

struct MedicineStoreDeps
{
    // The safe opener over the record store.
    SafeHoardex *opener = nullptr;
    // The signed-in doctor's id; nothing while nobody is signed in.
    std::function<std::optional<QString>()> doctorId;
    // The 32-byte master key; empty while it is unavailable (encrypted boxes then refuse).
    std::function<QCoro::Task<QByteArray>()> masterKey;
    std::function<QDateTime()> clock = &QDateTime::currentDateTime;

    std::optional<QString> doctor() const
    {
        if (!doctorId)
            return std::nullopt;
        auto id = doctorId();
        if (id && id->trimmed().isEmpty())
            return std::nullopt;
        return id;
    }
    QDateTime now() const { return clock ? clock() : QDateTime::currentDateTime(); }

    // A preference key of the doctor ("u_" + id + "_" + key).
    static QString prefKey(const QString &doctorId, const QString &bareKey)
    {
        return DoctorSession(doctorId).prefKey(bareKey);
    }
};

// A store asked for a doctor's data while nobody is signed in.
class NoDoctorError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

template<typename T> class DoctorStoreBox
{
public:
    using BoxPtr = std::shared_ptr<hoardex::Box<T>>;

    DoctorStoreBox(const char *baseName, const MedicineStoreDeps *deps)
        : _base(QString::fromLatin1(baseName)), _deps(deps)
    {}

    // The box name of the signed-in doctor; nothing without one.
    std::optional<QString> currentName() const
    {
        const auto doctor = _deps->doctor();
        if (!doctor)
            return std::nullopt;
        return BoxCatalogue::nameFor(_base, doctor);
    }

    // The signed-in doctor's box when it is open already, else null. Never opens.
    BoxPtr peek() const
    {
        const auto name = currentName();
        if (!name || !_box || !_box->isOpen() || _box->name().toLower() != name->toLower())
            return nullptr;
        return _box;
    }

    // The signed-in doctor's box, opened when needed; `opened` is true when this call opened
    // it. Throws NoDoctorError without a signed-in doctor, or the opener's error.
    QCoro::Task<BoxPtr> open(bool *opened = nullptr)
    {
        if (opened)
            *opened = false;
        if (auto box = peek())
            co_return box;
        const auto doctor = _deps->doctor();
        if (!doctor)
            throw NoDoctorError(("the " + _base.toStdString() + " box belongs to a doctor and nobody is signed in"));
        QByteArray key;
        if (_deps->masterKey) {
            auto fetch = _deps->masterKey();
            key = co_await fetch;
        }
        auto opening = BoxCatalogue::open<T>(*_deps->opener, _base, doctor, key);
        auto box = co_await opening;
        _box = box;
        if (opened)
            *opened = true;
        co_return box;
    }

    // Forgets the held box without closing it.
    void forget() { _box.reset(); }
    const QString &baseName() const { return _base; }

private:
    QString _base;
    const MedicineStoreDeps *_deps;
    BoxPtr _box;
};

} // namespace orvanta
