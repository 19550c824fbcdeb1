#pragma once

#include "report.h"
#include "support/child_process.h"

namespace Vorn::LongRun {

/// How often each line was printed.
using Tally = std::map<std::string, int>;

/// One peer's process, as the long run sees it.
class Member {
public:
    std::optional<Holdings> atStart;  ///< Known for those that were there from the beginning.
    Report sampled;                   ///< What it said when the run last sampled it.

    Member(const std::string& port, const std::filesystem::path& phaseFile, double pause);

    /// Throws if the peer has ended by itself, or has been silent for so long that it must hang.
    Report Latest();

    /// Ends the process, and adds up what it did and whatever else it printed. Throws unless the signal is what ended
    /// it: at once for SIGKILL, or else by an orderly exit.
    void End(int signal, Tally& deeds, Tally& complaints);

private:
    Testing::TempDirectory folder;
    std::filesystem::file_time_type started = std::filesystem::file_time_type::clock::now();
    Testing::ChildProcess process;
};

}  // namespace Vorn::LongRun
