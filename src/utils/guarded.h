#pragma once
// A callback that does nothing once its QObject is gone, for hooks that take a plain function
// (std::function members, service callbacks) and so cannot be given a context object.
//
//   guarded(this, &Dialog::onDone)        calls this->onDone(args...) while `this` lives
//   guarded(this, [this](int n) { ... })  calls the lambda while `this` lives
//
// The wrapper is copyable, takes the arguments of the wrapped call, and returns nothing (a
// dropped call has no result to give). It holds a QPointer, so it must be called on the
// object's thread. Where Qt takes a context object (connect, QTimer::singleShot), pass the
// object instead: Qt drops the call itself.

#include <QObject>
#include <QPointer>

#include <functional>
#include <type_traits>
#include <utility>

namespace orvanta {

template<typename Obj, typename F> class Guarded
{
public:
    Guarded(Obj *self, F f) : _self(self), _f(std::move(f)) {}

    template<typename... Args>
    requires std::is_member_function_pointer_v<F> && std::is_invocable_v<const F &, Obj *, Args...>
    void operator()(Args &&...args) const
    {
        if (Obj *self = _self.data())
            std::invoke(_f, self, std::forward<Args>(args)...);
    }

    template<typename... Args>
    requires(!std::is_member_function_pointer_v<F>)
        && std::is_invocable_v<const F &, Args...> void operator()(Args &&...args) const
    {
        if (_self)
            std::invoke(_f, std::forward<Args>(args)...);
    }

private:
    QPointer<Obj> _self;
    F _f;
};

template<typename Obj, typename F> Guarded<Obj, std::decay_t<F>> guarded(Obj *self, F &&f)
{
    static_assert(std::is_base_of_v<QObject, Obj>, "guarded() watches a QObject");
    return Guarded<Obj, std::decay_t<F>>(self, std::forward<F>(f));
}

} // namespace orvanta
