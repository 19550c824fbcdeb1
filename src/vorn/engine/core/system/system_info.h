#pragma once

#include <cstdint>
#include <string>

#include "vorn/engine/core/fwd.h"

/// Facts about the machine and this process. Safe from any thread.
namespace Vorn::Engine::SystemInfo {

/// The host name.
std::string DeviceName();
std::string DeviceModel();

/// The same on every run on this machine. It is a hash made for this application, from which the machine's own id
/// cannot be told.
std::string DeviceUniqueIdentifier();

std::string UserName();
std::string OperatingSystem();
std::string RuntimeVersion();

/// Bytes of this process that are in memory.
std::int64_t WorkingSet();

/// Milliseconds since the system started, wrapping around.
std::int32_t TickCount();

}  // namespace Vorn::Engine::SystemInfo
