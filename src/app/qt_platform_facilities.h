#pragma once
// The Qt (and qtkeychain, QtPdf, QtMultimedia) implementations of the platform facilities.

namespace orvanta {

class PlatformFacilityRegistry;

// Registers every facility the program provides, in the registry's fixed order.
void registerPlatformFacilities(PlatformFacilityRegistry &registry);

} // namespace orvanta
