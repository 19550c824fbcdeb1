/*
 * Gathers its facts from the kernel, the C library and files under `/proc`, `/sys` and `/etc`, and
 * keeps nothing between calls. Where a file or an account entry cannot be read, a substitute is
 * returned instead of an error.
 */
#include "vorn/engine/core/system/system_info.h"

#include <chrono>
#include <fstream>

#include <fmt/core.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "vorn/engine/core/data/digest.h"
#include "vorn/engine/core/data/text.h"

namespace Vorn::Engine::SystemInfo {
namespace {

utsname Kernel() {
    utsname names{};
    uname(&names);
    return names;
}

// A missing file leaves `line` empty, just as a blank first line does. The result is a copy
// because both callers pass a fallback that lives in a temporary.
std::string FirstLineOr(const char* path, std::string_view fallback) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return std::string(Trim(line).empty() ? fallback : Trim(line));
}

}  // namespace

std::string DeviceName() {
    return Kernel().nodename;
}

std::string DeviceModel() {
    return FirstLineOr("/sys/devices/virtual/dmi/id/product_name", Kernel().machine);
}

std::string DeviceUniqueIdentifier() {
    const auto digest = Sha256(AsBytes("vorn.device:" + FirstLineOr("/etc/machine-id", DeviceName())));
    // Half of the hash's 32 bytes are kept, which makes 32 hex digits.
    return ToHex(ByteView(digest).first(16));
}

std::string UserName() {
    passwd entry{};
    passwd* found = nullptr;
    char storage[4096];
    getpwuid_r(getuid(), &entry, storage, sizeof storage, &found);
    // The name points into `storage`, so it is copied out here. A user without an account entry is
    // named by number.
    return found ? found->pw_name : std::to_string(getuid());
}

std::string OperatingSystem() {
    const utsname names = Kernel();
    return fmt::format("{} {}", names.sysname, names.release);
}

std::string RuntimeVersion() {
    return __VERSION__;
}

std::int64_t WorkingSet() {
    std::int64_t mappedPages = 0;
    std::int64_t residentPages = 0;
    std::ifstream("/proc/self/statm") >> mappedPages >> residentPages;
    // The file counts pages, not bytes: 2560 pages of 4096 bytes make 10485760.
    return residentPages * sysconf(_SC_PAGESIZE);
}

std::int32_t TickCount() {
    const auto uptime = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so after 2147483647, at nearly 25 days, comes -2147483648.
    return static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(uptime).count());
}

}  // namespace Vorn::Engine::SystemInfo
