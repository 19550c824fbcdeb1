#pragma once

#include <csignal>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "support/temp_directory.h"
#include "support/wait.h"

namespace Vorn::Testing {

/// A program started by a test. It and whatever it started are killed when this goes, and it cannot outlive the
/// thread that started it.
class ChildProcess {
public:
    /// Changes to the inherited environment; a variable without a value is removed.
    using Environment = std::map<std::string, std::optional<std::string>>;

    /// The program is looked up on the PATH.
    explicit ChildProcess(const std::vector<std::string>& command, const Environment& environment = {});
    ~ChildProcess();

    pid_t Id() const { return id; }

    /// Standard output and standard error so far.
    std::string Output() const;

    /// Waits for a whole line that contains `marker`, and returns what follows the marker. Throws, with the output, if
    /// none comes.
    std::string AwaitLine(std::string_view marker);

    void Signal(int signal);
    bool IsRunning();

    /// The exit code, or 128 plus the signal that ended it; nothing if it is still running after `limit`.
    std::optional<int> Wait(std::chrono::nanoseconds limit = Patience);

private:
    TempDirectory scratch;
    pid_t id;
    std::optional<int> exitCode;
};

/// How many times `wanted` stands in `text`, such as a program's output, overlaps included.
int CountOf(std::string_view text, std::string_view wanted);

}  // namespace Vorn::Testing
