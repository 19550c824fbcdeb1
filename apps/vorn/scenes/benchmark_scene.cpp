/*
 * Lays out the benchmark exhibit: a guide beside a board that carries a `ThroughputBenchmark`, two
 * toggles and two counters. The toggles write straight to the component's flags and the counters
 * read its numbers by reference, so the board keeps no copy of either.
 */
#include "apps/vorn/art/each_frame.h"
#include "apps/vorn/objects/furniture.h"
#include "apps/vorn/scenes/sample_scenes.h"
#include "vorn/samples/objects/demos/throughput_benchmark.h"

namespace Vorn::App {
namespace {

/// `count` must last as long as the row.
void AddCount(SceneObject& row, std::string name, const int& count) {
    // The name is copied here because the next line moves it away.
    SceneObject& lines = AddLines(AddCard(row, name));
    AddNote(lines, std::move(name));
    KeepShowing(AddTitle(lines, "Count"), [&count] { return std::to_string(count); });
}

void BuildExhibit(SceneObject& exhibit) {
    AddGuide(exhibit, {-0.8F, 1.45F, 2.5F}, "Benchmark",
             "Run floods the room with random messages, each with a SHA-256 check. Every other peer in this scene "
             "counts and checks them.\n\nCorrupt spoils what you send, which the others report in their logs.");

    SceneObject& board = AddBoard(exhibit, "Benchmark", {0.8F, 1.45F, 2.5F}, {0.66F, 0.36F});
    auto& benchmark = board.Add<Samples::ThroughputBenchmark>();
    benchmark.maxMessageSize = 10'000;  // About 3 MB a second, which a home connection survives.

    AddToggle(board, "Run", benchmark.run, [&benchmark](bool on) { benchmark.run = on; });
    AddToggle(board, "Corrupt", benchmark.corrupt, [&benchmark](bool on) { benchmark.corrupt = on; });
    AddSpacer(board);
    SceneObject& counts = AddRow(board, "Counts");
    // Binds to fields of the component on this same board, which meets the lifetime that
    // `AddCount` asks for.
    AddCount(counts, "Sent", benchmark.sent);
    AddCount(counts, "Received", benchmark.received);
}

}  // namespace

SceneDefinition BenchmarkScene() {
    return ExhibitScene("Benchmark", "scenes/benchmark", BuildExhibit);
}

}  // namespace Vorn::App
