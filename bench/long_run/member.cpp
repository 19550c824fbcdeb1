/*
 * Watches one peer process through the report file in its folder, and sorts its printed lines into
 * deeds and complaints once it has ended.
 */
#include "member.h"

#include <sstream>

#include <fmt/core.h>

namespace Vorn::LongRun {

Member::Member(const std::string& port, const std::filesystem::path& phaseFile, double pause)
    : process({VORN_PEER_PROGRAM, port, phaseFile, folder.Path(), std::to_string(pause)}) {}

Report Member::Latest() {
    if (!process.IsRunning()) throw std::runtime_error("A peer has crashed. It said:\n" + process.Output());
    const auto file = folder / "report";
    const bool hasReported = exists(file);
    // Until the first report, silence is counted from the start of the process.
    if (decltype(started)::clock::now() - (hasReported ? last_write_time(file) : started) > Testing::Patience) {
        throw std::runtime_error("A peer hangs. It said:\n" + process.Output());
    }
    // An empty report names no phase, so whoever waits for one keeps waiting.
    return hasReported ? FromJson<Report>(Testing::ReadFile(file)) : Report();
}

void Member::End(int signal, Tally& deeds, Tally& complaints) {
    process.Signal(signal);
    // A killed process must give 128 + 9 = 137, any other 0.
    if (process.Wait() != (signal == SIGKILL ? 128 + SIGKILL : 0)) {
        throw std::runtime_error("A peer did not end as it was told to. It said:\n" + process.Output());
    }
    std::istringstream output(process.Output());
    for (std::string line; std::getline(output, line);) {
        ++(line.starts_with(DeedMark) ? deeds[line.substr(DeedMark.size())] : complaints[line]);
    }
}

}  // namespace Vorn::LongRun
