/*
 * Takes a snapshot of a process from its folder under /proc and from its processor clock.
 */
#include "support/process_usage.h"

#include <ctime>
#include <filesystem>
#include <fstream>

namespace Vorn::Testing {

ProcessUsage ProcessUsage::Of(pid_t process) {
    const auto folder = std::filesystem::path("/proc") / std::to_string(process);
    // Each thread and each open descriptor has one entry in its folder. Throws if the folder
    // cannot be opened, as when the process has gone.
    const auto entriesOf = [&folder](const char* name) {
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder / name), {}));
    };
    std::int64_t mappedPages = 0;
    std::int64_t residentPages = 0;
    // The kernel gives these in pages, total before resident; 300 pages of 4096 bytes make
    // 1,228,800 bytes.
    std::ifstream(folder / "statm") >> mappedPages >> residentPages;

    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(process, &clock) == 0) clock_gettime(clock, &used);
    return {entriesOf("task"), entriesOf("fd"), residentPages * sysconf(_SC_PAGESIZE),
            mappedPages * sysconf(_SC_PAGESIZE),
            std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec)};
}

}  // namespace Vorn::Testing
