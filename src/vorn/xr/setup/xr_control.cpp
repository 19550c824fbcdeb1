/*
 * Starts XR in a routine that waits for the loader before it starts the subsystems, and that ends
 * at once if XR is initialised.
 */
#include "vorn/xr/setup/xr_control.h"

#include "vorn/engine/xr/xr_system.h"

namespace Vorn::XR {
namespace {

Routine StartUp(IXRSystem& system) {
    if (system.IsInitialised()) co_return;
    co_await system.InitialiseLoader();
    system.StartSubsystems();
}

}  // namespace

void XRControl::InitialiseXR() {
    StartRoutine(StartUp(IXRSystem::Current()));
}

void XRControl::OnFirstFrame() {
    enableXROnStartup = true;
    InitialiseXR();
}

}  // namespace Vorn::XR
