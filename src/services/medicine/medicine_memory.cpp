#include "services/medicine/medicine_memory.h"

#include "services/database/store_deps.h"
#include "utils/error_text.h"

#include <QDebug>

#include <exception>

namespace orvanta {

MedicineMemory::MedicineMemory(Deps deps)
    : _deps(std::move(deps)), _doses(_deps.store),
      _doseSync({_deps.store, _doses, _derived, _history, *_deps.api, _deps.prefs, _deps.baseUrl}),
      _lookup({_doses,
               [this] {
                   database_detail::startLogged(_doseSync.uploadDefaults(), QStringLiteral("MedicineMemory.upload:"));
               }}),
      _derived(_deps.store), _generics({_deps.store, _deps.loadGenericDefaults}),
      _resolver({_doses, _lookup, _derived, _generics, _deps.store.clock}), _combinations(_deps.store),
      _history({_deps.store, _deps.catalogue}), _usage({_deps.store, &_history}), _custom(_deps.store),
      _customSync({_deps.store, _custom, *_deps.api, _deps.prefs, _deps.baseUrl}),
      _groups({_deps.store, _deps.preIsolationOwner})
{}

QCoro::Task<void> MedicineMemory::openForDoctor()
{
    if (!_deps.store.doctor())
        co_return;
    const QList<QPair<const char *, std::function<QCoro::Task<void>()>>> stores{
        {"dose memory", [this] { return _doses.init(); }},
        {"derived doses", [this] { return _derived.init(); }},
        {"dose defaults", [this] { return _generics.init(); }},
        {"combinations", [this] { return _combinations.init(); }},
        {"usage history", [this] { return _history.init(); }},
        {"custom medicines", [this] { return _custom.init(); }},
        {"medicine groups", [this] { return _groups.initialize(); }},
    };
    for (const auto &[name, open] : stores) {
        std::exception_ptr failure;
        try {
            auto opening = open();
            co_await opening;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            qWarning().noquote()
                << QStringLiteral("MedicineMemory.openForDoctor: the %1 store did not open: ").arg(QLatin1String(name))
                    + errorText(failure);
    }
    auto usage = _usage.init();
    co_await usage;
}

QCoro::Task<void> MedicineMemory::syncOnSignIn()
{
    auto opening = openForDoctor();
    co_await opening;
    auto doses = _doseSync.syncOnStartup();
    co_await doses;
    auto custom = _customSync.syncOnStartup();
    co_await custom;
}

} // namespace orvanta
