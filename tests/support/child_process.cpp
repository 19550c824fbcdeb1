/*
 * Runs a program in its own process group with its output going to a scratch file. Output is read
 * by polling that file, so a program that writes a lot is never blocked by a full pipe.
 * `IsRunning` notes the exit code without reaping the child, and both `AwaitLine` and `Wait` build
 * on it. The destructor kills the group and does the reaping.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Vorn::Testing {
namespace {

// Inherited variables named in `changes` are left out first, then those with a value are added.
// With A=1 and B=2 inherited, changing A to 3 and B to nothing leaves just A=3.
std::vector<std::string> Variables(const ChildProcess::Environment& changes) {
    std::vector<std::string> variables;
    for (char** inherited = environ; *inherited; ++inherited) {
        const std::string variable = *inherited;
        if (!changes.contains(variable.substr(0, variable.find('=')))) variables.push_back(variable);
    }
    for (const auto& [name, value] : changes) {
        if (value) variables.push_back(name + '=' + *value);
    }
    return variables;
}

// The pointers borrow from `words`, which must stay alive and unchanged until the exec.
std::vector<char*> NullTerminated(const std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (const auto& word : words) pointers.push_back(const_cast<char*>(word.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const Environment& environment) {
    // Everything is prepared beforehand: with other threads about, the child may not allocate.
    const auto variables = Variables(environment);
    const auto arguments = NullTerminated(command);
    const auto variablePointers = NullTerminated(variables);
    const auto outputFile = scratch / "output";

    id = fork();
    if (id < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (id > 0) return;

    // A group of its own lets the destructor reach the program's descendants through the negative
    // id.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
    dup2(open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600), STDOUT_FILENO);
    dup2(STDOUT_FILENO, STDERR_FILENO);
    close_range(STDERR_FILENO + 1, ~0U, 0);
    execvpe(arguments[0], arguments.data(), variablePointers.data());
    // Reached when the exec fails; 127 is what shells report for a command not found. `_exit`
    // skips the parent's exit handlers and buffered output, which the child has copies of.
    _exit(127);
}

ChildProcess::~ChildProcess() {
    // The child is reaped only here, so up to here its id cannot have passed to a stranger.
    kill(-id, SIGKILL);
    // The group does not exist until the child has called `setpgid`, so a child killed very early
    // is reached by its own id.
    kill(id, SIGKILL);
    waitpid(id, nullptr, 0);
}

std::string ChildProcess::Output() const {
    return ReadFile(scratch / "output");
}

std::string ChildProcess::AwaitLine(std::string_view marker) {
    std::optional<std::string> rest;
    const auto settled = [&] {
        // Asked before the output is read: a last line written just before the exit is then still
        // found.
        const bool running = IsRunning();
        const std::string output = Output();
        const auto start = output.find(marker);
        const auto end = output.find('\n', start);
        if (end != std::string::npos) rest = output.substr(start + marker.size(), end - start - marker.size());
        return rest || !running;
    };
    if (!WaitUntil(settled) || !rest) {
        throw std::runtime_error(fmt::format("The program never said \"{}\". It said:\n{}", marker, Output()));
    }
    return *rest;
}

void ChildProcess::Signal(int signal) {
    kill(id, signal);
}

bool ChildProcess::IsRunning() {
    siginfo_t status{};
    // `WNOWAIT` leaves the child unreaped, and `si_pid` stays 0 while it runs.
    if (!exitCode && waitid(P_PID, id, &status, WEXITED | WNOHANG | WNOWAIT) == 0 && status.si_pid == id) {
        // Death by SIGKILL, signal 9, gives 137.
        exitCode = status.si_code == CLD_EXITED ? status.si_status : 128 + status.si_status;
    }
    return !exitCode;
}

std::optional<int> ChildProcess::Wait(std::chrono::nanoseconds limit) {
    return WaitUntil([this] { return !IsRunning(); }, limit) ? exitCode : std::nullopt;
}

int CountOf(std::string_view text, std::string_view wanted) {
    int count = 0;
    // Moving on by one character counts overlaps: "aa" stands twice in "aaa".
    for (auto at = text.find(wanted); at != std::string_view::npos; at = text.find(wanted, at + 1)) ++count;
    return count;
}

}  // namespace Vorn::Testing
