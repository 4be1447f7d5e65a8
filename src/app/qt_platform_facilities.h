#pragma once
// The Qt (and qtkeychain, QtPdf, QtMultimedia) implementations of the platform facilities.

namespace orvanta {

class PlatformFacilityRegistry;
class SingleInstance;

// Registers every facility the program provides, in the registry's fixed order. `instance`
// (may be null) brings the links of later launches.
void registerPlatformFacilities(PlatformFacilityRegistry &registry, SingleInstance *instance);

} // namespace orvanta
