// One of the long run's peers: the application's own, with a tone for a microphone and no picture.
//
//     long_run_peer <port of the room server> <phase file> <folder of its own> <mean seconds between deeds>

#include <fmt/core.h>

#include "apps/vorn/peer.h"
#include "apps/vorn/scenes/scenes.h"
#include "support/voip/voices.h"
#include "support/wait.h"
#include "visitor.h"
#include "vorn/engine/core/system/application.h"
#include "vorn/engine/host/quit_signals.h"

namespace Vorn::LongRun {
namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;

constexpr auto FramePeriod = 1'000'000us / 30;
constexpr int FramesForEachReport = 6;

void PrintComplaint(Log::Level level, std::string_view text) {
    if (level >= Log::Level::Warning) fmt::print("{}\n", text);
}

void Run(const std::string& port, const std::filesystem::path& phaseFile, const std::filesystem::path& folder,
         float pause) {
    const QuitSignals signals;
    World world({.dataDirectory = folder});
    Testing::Voices voices(world);
    voices.microphones.SetSignal(0, Testing::Tone(Visitor::Pitch));
    for (SceneDefinition& scene : App::AllScenes()) world.RegisterScene(std::move(scene));
    SceneObject& peer =
        App::AddPeer(world.ActiveScene(), {.server = {.send_to_ip = "127.0.0.1", .send_to_port = port}});
    auto& visitor = peer.Add<Visitor>();
    visitor.pause = pause;

    std::chrono::duration<double> longestFrame{};
    while (!signals.Received()) {
        const auto start = steady_clock::now();
        world.Step();
        voices.speaker.Take();
        longestFrame = std::max<decltype(longestFrame)>(longestFrame, steady_clock::now() - start);
        if (Time::FrameCount() % FramesForEachReport == 0) {
            Report report = visitor.Follow(Testing::ReadFile(phaseFile));
            report.longestFrame = longestFrame.count();
            Publish(folder / "report", ToJson(report));
        }
        std::this_thread::sleep_until(start + FramePeriod);
    }
}

}  // namespace
}  // namespace Vorn::LongRun

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // It may be killed at any time.
    Vorn::Log::SetSink(Vorn::LongRun::PrintComplaint);
    Vorn::LongRun::Run(argv[1], argv[2], argv[3], std::stof(argv[4]));
}
