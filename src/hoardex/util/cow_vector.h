#pragma once
// A vector with copy-on-write sharing: copies share one buffer until one of them changes.
// Records handed out of a box are copied often and changed rarely, so a copy costs one
// reference count instead of a deep copy of every nested value.

#include <initializer_list>
#include <memory>
#include <vector>

namespace hoardex {

template<typename T>
class CowVector
{
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    CowVector() = default;
    CowVector(std::initializer_list<T> init) : _d(std::make_shared<std::vector<T>>(init)) {}
    explicit CowVector(std::vector<T> v) : _d(std::make_shared<std::vector<T>>(std::move(v))) {}

    size_t size() const { return _d ? _d->size() : 0; }
    bool empty() const { return size() == 0; }

    const_iterator begin() const { return get().begin(); }
    const_iterator end() const { return get().end(); }
    const_iterator cbegin() const { return get().begin(); }
    const_iterator cend() const { return get().end(); }
    iterator begin() { return mut().begin(); }
    iterator end() { return mut().end(); }

    const T &operator[](size_t i) const { return get()[i]; }
    T &operator[](size_t i) { return mut()[i]; }
    const T &front() const { return get().front(); }
    const T &back() const { return get().back(); }
    T &front() { return mut().front(); }
    T &back() { return mut().back(); }

    void reserve(size_t n) { mut().reserve(n); }
    void clear() { _d.reset(); }
    void push_back(const T &v) { mut().push_back(v); }
    void push_back(T &&v) { mut().push_back(std::move(v)); }
    template<typename... A>
    T &emplace_back(A &&...args)
    {
        return mut().emplace_back(std::forward<A>(args)...);
    }
    iterator erase(const_iterator pos)
    {
        const auto index = pos - cbegin();
        return mut().erase(mut().begin() + index);
    }

    // The underlying vector, read-only.
    const std::vector<T> &vector() const { return get(); }

    friend bool operator==(const CowVector &a, const CowVector &b)
    {
        return a._d == b._d || a.get() == b.get();
    }

private:
    const std::vector<T> &get() const
    {
        static const std::vector<T> kEmpty;
        return _d ? *_d : kEmpty;
    }
    std::vector<T> &mut()
    {
        if (!_d)
            _d = std::make_shared<std::vector<T>>();
        else if (_d.use_count() > 1)
            _d = std::make_shared<std::vector<T>>(*_d);
        return *_d;
    }

    std::shared_ptr<std::vector<T>> _d;
};

} // namespace hoardex
