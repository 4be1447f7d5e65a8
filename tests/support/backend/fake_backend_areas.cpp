// The areas of the fake backend that every FakeBackend installs. To add an area, write
// fake_backend_<area>.cpp with `void registerFakeBackend<Area>(FakeBackend &)` and add one
// declaration and one list entry here.
#include "support/backend/fake_backend.h"

namespace orvanta::test {

const std::vector<FakeBackend::AreaRegistrar> &fakeBackendAreas()
{
    static const std::vector<FakeBackend::AreaRegistrar> areas{};
    return areas;
}

} // namespace orvanta::test
