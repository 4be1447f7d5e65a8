#pragma once
// The application-wide state holders, each created the first time a screen looks it up and
// destroyed with the application object (its QObject parent). Holders that start loading when
// created (the AI job register restores its persisted jobs) do so without blocking the lookup.

#include <QObject>

#include <typeindex>
#include <unordered_map>

namespace orvanta {

class AiJobProvider;

class AppStateHolders : public QObject
{
    Q_OBJECT
public:
    explicit AppStateHolders(QObject *parent = nullptr) : QObject(parent) {}

    // The holder of class T, made now when this is its first lookup.
    template<typename T>
    T *get()
    {
        const auto it = _holders.find(typeid(T));
        if (it != _holders.end())
            return static_cast<T *>(it->second);
        T *holder = new T(this);
        _holders.emplace(typeid(T), holder);
        created(holder);
        return holder;
    }

    template<typename T>
    bool has() const
    {
        return _holders.count(typeid(T)) > 0;
    }

private:
    template<typename T>
    void created(T *)
    {
    }
    void created(AiJobProvider *holder);

    std::unordered_map<std::type_index, QObject *> _holders;
};

} // namespace orvanta
