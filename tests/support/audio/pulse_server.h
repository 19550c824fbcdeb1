#pragma once

#include <memory>

#include "support/audio/signals.h"
#include "support/child_process.h"

namespace Vorn::Testing {

/// A private PulseAudio server with one microphone and one speaker, ready once it is constructed.
class PulseServer {
public:
    PulseServer();
    ~PulseServer();

    /// What makes a program use this server and no other sound system.
    ChildProcess::Environment ClientEnvironment() const;

    /// Makes this process such a program, until the server is destroyed. Call it before any thread is started.
    void ServeThisProcess();

    /// Starts to play into the microphone, in place of what was playing.
    void Say(const Signal& signal, std::chrono::seconds length = Patience);
    void Say(const std::filesystem::path& soundFile);

    /// What the speaker has played since the last time.
    Stereo Take();

    /// Ends the server without warning, and its devices with it.
    void Kill();

private:
    void Play(const std::vector<std::string>& arguments);

    TempDirectory home;
    ChildProcess server;
    std::unique_ptr<ChildProcess> recorder;
    std::unique_ptr<ChildProcess> player;
    std::streamoff bytesTaken = 0;
    ChildProcess::Environment replaced;
};

}  // namespace Vorn::Testing
