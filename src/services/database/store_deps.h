#pragma once
// What every store of a doctor's data is built with: the safe opener over the engine, the
// signed-in doctor, the master key and the clock. The composition root fills it once; tests
// give their own (a temporary engine, a fixed key, a settable clock).

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace orvanta {

class DoctorSessionHolder;
class SafeHoardex;

struct StoreDeps
{
    SafeHoardex &opener;
    const DoctorSessionHolder &doctor;
    // The 32-byte master key of the encrypted boxes; empty while it is unavailable (the
    // encrypted boxes then refuse to open).
    std::function<QCoro::Task<QByteArray>()> masterKey;
    // The local clock: "now" and "today".
    std::function<QDateTime()> clock = &QDateTime::currentDateTime;
};

// The signed-in doctor as the prescriptions he writes name him.
struct DoctorIdentity
{
    std::optional<QString> name;
    std::optional<QString> registration;
};

namespace database_detail {
// Starts a task without waiting for it; a failure is logged with the label, never lost.
void startLogged(QCoro::Task<void> task, QString label);
// The master key, or empty when no source is given.
QCoro::Task<QByteArray> keyOf(std::function<QCoro::Task<QByteArray>()> masterKey);
} // namespace database_detail

} // namespace orvanta
