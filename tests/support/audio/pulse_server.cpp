#include "support/audio/pulse_server.h"

#include <array>
#include <cstdlib>
#include <fstream>

namespace Vorn::Testing {
namespace {

constexpr int SpeechRate = 16'000;

std::vector<std::string> ServerCommand(const TempDirectory& home) {
    // Without norewinds, streams start two seconds late. The socket comes last, so that it is a sign of readiness.
    return {"pulseaudio",
            "-n",
            "--daemonize=no",
            "--exit-idle-time=-1",
            "--use-pid-file=no",
            "--disable-shm",
            "--load=module-null-sink sink_name=mic rate=48000 norewinds=1",
            "--load=module-null-sink sink_name=out rate=48000 norewinds=1",
            "--load=module-native-protocol-unix auth-anonymous=1 socket=" + (home / "socket").string()};
}

/// Changes this process's environment, and returns what undoes that.
ChildProcess::Environment Apply(const ChildProcess::Environment& changes) {
    ChildProcess::Environment before;
    for (const auto& [name, value] : changes) {
        const char* old = std::getenv(name.c_str());
        before[name] = old ? std::optional<std::string>(old) : std::nullopt;
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    return before;
}

}  // namespace

PulseServer::PulseServer() : server(ServerCommand(home), ClientEnvironment()) {
    if (!WaitUntil([this] { return ChildProcess({"pactl", "info"}, ClientEnvironment()).Wait() == 0; })) {
        throw std::runtime_error("PulseAudio did not start: " + server.Output());
    }
    recorder = std::make_unique<ChildProcess>(
        std::vector<std::string>{"parec", "--device=out.monitor", "--latency-msec=20", "--format=float32ne",
                                 "--rate=48000", "--channels=2", "--raw", home / "heard"},
        ClientEnvironment());
    if (!WaitUntil([this] { return !Take().left.empty(); })) {
        throw std::runtime_error("The speaker cannot be recorded: " + recorder->Output());
    }
}

PulseServer::~PulseServer() {
    Apply(replaced);
}

ChildProcess::Environment PulseServer::ClientEnvironment() const {
    return {{"HOME", home.Path()},
            {"XDG_CONFIG_HOME", home.Path()},
            {"XDG_RUNTIME_DIR", home.Path()},
            {"PULSE_SERVER", "unix:" + (home / "socket").string()},
            {"PULSE_SOURCE", "mic.monitor"},
            {"PULSE_SINK", "out"},
            {"SDL_AUDIODRIVER", "pulseaudio"}};
}

void PulseServer::ServeThisProcess() {
    replaced = Apply(ClientEnvironment());
}

void PulseServer::Say(const Signal& signal, std::chrono::seconds length) {
    const std::vector<float> samples = Sampled(signal, SpeechRate, length.count() * SpeechRate);
    player.reset();
    WriteFile(home / "said", {reinterpret_cast<const char*>(samples.data()), std::span(samples).size_bytes()});
    Play({"--raw", "--format=float32ne", "--channels=1", "--rate=" + std::to_string(SpeechRate), home / "said"});
}

void PulseServer::Say(const std::filesystem::path& soundFile) {
    Play({soundFile});
}

void PulseServer::Play(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"paplay", "--device=mic", "--latency-msec=20"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    player = std::make_unique<ChildProcess>(command, ClientEnvironment());
}

Stereo PulseServer::Take() {
    std::ifstream file(home / "heard", std::ios::binary);
    file.seekg(bytesTaken);
    Stereo heard;
    for (std::array<float, 2> frame{}; file.read(reinterpret_cast<char*>(frame.data()), sizeof frame);) {
        heard.Append(frame);
        bytesTaken += sizeof frame;
    }
    return heard;
}

void PulseServer::Kill() {
    server.Signal(SIGKILL);
    server.Wait();
}

}  // namespace Vorn::Testing
