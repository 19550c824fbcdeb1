#pragma once

#include "support/child_process.h"

namespace Vorn::Testing {

/// Headless Chromium as one side of a call, in which it sends a tone and listens for one.
class Browser {
public:
    struct Signal {
        std::string kind;  ///< "offer", "answer" or "candidate".
        std::string text;
    };

    Browser(bool offers, float hertz);

    /// A description must come before its candidates.
    void Send(const Signal& signal);

    /// Its descriptions since the last call. It names no candidates, and is found by its checks.
    /// Throws if its page has met an error or it has ended.
    std::vector<Signal> Receive();

    /// Whether that was the loudest frequency in its ear, as of the last `Receive`.
    bool Hears(float hertz) const;

private:
    std::vector<std::string> Command(bool offers, float hertz) const;

    TempDirectory directory;
    ChildProcess process;
    int sent = 0;
    std::size_t outputRead = 0;
    float heard = 0;
};

}  // namespace Vorn::Testing
