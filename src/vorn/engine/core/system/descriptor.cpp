/*
 * Closes owned descriptors, raises the process's limit on them and works out how many are left.
 */
#include "vorn/engine/core/system/descriptor.h"

#include <filesystem>
#include <system_error>

#include <sys/resource.h>
#include <unistd.h>

namespace Vorn::Engine {

Descriptor::Descriptor(int result, const char* action) : number(result) {
    if (result < 0) throw std::system_error(errno, std::generic_category(), action);
}

Descriptor::~Descriptor() {
    // Zero is a valid descriptor; a negative number marks an empty or moved-from owner.
    if (number >= 0) close(number);
}

void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

std::optional<std::size_t> FreeDescriptors() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    std::error_code failure;
    std::size_t open = 0;
    for (std::filesystem::directory_iterator entry("/proc/self/fd", failure), end; !failure && entry != end;
         entry.increment(failure)) {
        ++open;
    }
    if (failure) return std::nullopt;
    if (open > 0) --open;  // The walk's own.
    // With a limit of 1024 and 11 entries walked, 10 are open and 1014 free. The limit may lie
    // below the number open, where the unsigned subtraction would wrap round.
    return limit.rlim_cur > open ? limit.rlim_cur - open : 0;
}

}  // namespace Vorn::Engine
