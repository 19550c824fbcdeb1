#include "apps/vorn/console.h"

#include "vorn/engine/core/system/log.h"
#include "vorn/voip/webrtc/log_chatter.h"

namespace Vorn::App {
namespace {

/// What comes again and again for as long as the program runs, or several times for every call.
bool IsRoutine(std::string_view entry) {
    return Voip::IsLogChatter(entry) || entry.starts_with("SpawnedObject") || entry.starts_with("Got remote SDP") ||
           entry.starts_with("ICE connection state") || entry.starts_with("Timed out while waiting for good mic");
}

}  // namespace

void QuietenConsole() {
    Log::SetSink([](Log::Level level, std::string_view entry) {
        if (level != Log::Level::Information || !IsRoutine(entry)) Log::WriteToConsole(level, entry);
    });
}

}  // namespace Vorn::App
