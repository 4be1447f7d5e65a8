#pragma once
// The one registry of platform facilities: the program makes it, registers every facility once
// in the fixed order of `Facility` and hands it to the application. A facility registered out of
// that order, or twice, is refused (std::logic_error), so the order cannot drift. The registry
// owns what it holds.

#include "providers/platform_facilities.h"

#include <QList>

#include <map>
#include <memory>

namespace orvanta {

class PlatformFacilityRegistry
{
public:
    // The facilities the program provides, in registration order (the three unused left out).
    static const QList<Facility> &requiredOrder();

    void registerFacility(std::unique_ptr<PlatformFacility> facility);
    QList<Facility> registrationOrder() const { return _order; }
    // True once every facility of requiredOrder() is registered.
    bool isComplete() const;

    template<typename T>
    T *get() const
    {
        const auto it = _facilities.find(T::kFacility);
        return it == _facilities.end() ? nullptr : static_cast<T *>(it->second.get());
    }

private:
    QList<Facility> _order;
    std::map<Facility, std::unique_ptr<PlatformFacility>> _facilities;
};

} // namespace orvanta
