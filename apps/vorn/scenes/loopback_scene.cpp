#include <fmt/core.h>

#include "vorn/networking/emulator/internal_emulator.h"
#include "vorn/objects/furniture.h"
#include "vorn/objects/table_peer.h"
#include "vorn/scenes/sample_scenes.h"

namespace Vorn::App {
namespace {

using Networking::InternalEmulator;

void AddControls(SceneObject& exhibit, InternalEmulator& emulator) {
    SceneObject& board = AddBoard(exhibit, "Emulator", {0.85F, 1.9F, 3.4F}, {0.66F, 0.28F});
    KeepShowing(AddTitle(board, "Latency"),
                [&emulator] { return fmt::format("Latency: {:.0f} ms", emulator.latency * 1000); });
    Slider& latency = AddSlider(board, "Latency Slider", emulator.latency, 0, 1);
    latency.step = 0.05F;
    latency.onChanged.AddListener([&emulator](float seconds) { emulator.latency = seconds; });
    AddSpacer(board);
    AddToggle(board, "Connected", emulator.connected, [&emulator](bool on) { emulator.connected = on; });
}

void BuildExhibit(SceneObject& exhibit) {
    exhibit.Add<TimeManagement::TimeManager>().controlPhysics = false;
    auto& emulator = exhibit.Add<InternalEmulator>();
    emulator.latency = 0.25F;
    AddTablePeer(exhibit, "Peer A", -0.85F, true);
    AddTablePeer(exhibit, "Peer B", 0.85F, false);

    AddGuide(exhibit, {-0.85F, 1.9F, 3.4F}, "Loopback",
             "These two tables are two peers in one program, joined by an emulator instead of a network.\n\n"
             "Move a ball or light a flare, and watch its twin follow after the latency that you set.");
    AddControls(exhibit, emulator);
}

}  // namespace

SceneDefinition LoopbackScene() {
    return ExhibitScene("Loopback", "scenes/loopback", BuildExhibit);
}

}  // namespace Vorn::App
