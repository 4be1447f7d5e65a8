#pragma once
// The application-wide state holders, each created the first time a screen looks it up and
// destroyed with the application object (its QObject parent). Holders that start loading when
// created (the AI job register restores its persisted jobs) do so without blocking the lookup.

#include <QObject>

#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace orvanta {

class AiJobProvider;
class DoctorSessionHolder;

class AppStateHolders : public QObject
{
    Q_OBJECT
public:
    // `doctor` is the signed-in doctor's holder, which per-doctor holders are made with; it
    // must outlive this object.
    explicit AppStateHolders(const DoctorSessionHolder &doctor, QObject *parent = nullptr)
        : QObject(parent), _doctor(doctor)
    {}

    // The holder of class T, made now when this is its first lookup.
    template<typename T>
    T *get()
    {
        const auto it = _holders.find(typeid(T));
        if (it != _holders.end())
            return static_cast<T *>(it->second);
        T *holder = nullptr;
        if constexpr (std::is_constructible_v<T, const DoctorSessionHolder &, QObject *>)
            holder = new T(_doctor, this);
        else
            holder = new T(this);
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

    const DoctorSessionHolder &_doctor;
    std::unordered_map<std::type_index, QObject *> _holders;
};

} // namespace orvanta
