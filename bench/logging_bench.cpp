/*
 * Times one log record at both ends of its way: three arguments logged through a
 * ContextEventLogger, and a finished JSON record pushed into a LogCollector. Formatting a similar
 * line with snprintf gives a figure to hold the first against.
 */
#include <cinttypes>

#include "allocation_meter.h"
#include "support/networking/postbox.h"
#include "support/temp_directory.h"
#include "vorn/engine/core/system/application.h"
#include "vorn/engine/core/system/clock.h"
#include "vorn/logging/event_logger.h"
#include "vorn/logging/log_collector.h"
#include "vorn/logging/log_manager.h"

namespace Vorn::Bench {
namespace {

using Messaging::NetworkId;

constexpr NetworkId Spawned{0x12345678, 0x9abcdef0};
constexpr int RecordsInFrame = 1000;

void LogThreeArguments(benchmark::State& state) {
    World world;
    SceneObject& peer = world.ActiveScene().AddObject("peer");
    peer.Add<Messaging::NetworkScene>();
    peer.Add<Logging::LogManager>().MaxMemory = 0;
    const Logging::ContextEventLogger logger(Messaging::NetworkScene::Register(peer.Add<Testing::Postbox>()));
    const auto logMany = [&] {
        for (int i = 0; i < RecordsInFrame; ++i) logger.Log("SpawnObject", i, Spawned, true);
    };

    // A first batch before the meter exists, so that what the buffers cost at their first use is
    // not counted.
    logMany();
    const AllocationMeter meter(state);
    // One pass counts as 1000 iterations, so the time reported is for one record, not for a batch.
    while (state.KeepRunningBatch(RecordsInFrame)) {
        state.PauseTiming();
        world.Step();  // The manager drops the records, and their buffers return to the pool.
        state.ResumeTiming();
        logMany();
    }
}
BENCHMARK(LogThreeArguments);

void LogYardstickSnprintf(benchmark::State& state) {
    const SystemClock clock;
    char text[256];
    int i = 0;
    for (auto _ : state) {
        // The first argument runs from 0 to 999 as in the batches above, so both format numbers of
        // one to three digits.
        benchmark::DoNotOptimize(std::snprintf(
            text, sizeof text,
            R"({"ticks":%)" PRId64 R"(,"type":"%s","sceneid":"%08x-%08x","objectid":"%08x-%08x","componentid":%d,)"
            R"("event":"%s","arg1":%d,"arg2":"%08x-%08x","arg3":%s})",
            clock.LocalTime().count(), "Vorn.Testing.Postbox", Spawned.a, Spawned.b, 9U, 7U, 17715, "SpawnObject",
            i++ % RecordsInFrame, Spawned.b, Spawned.a, "true"));
    }
}
BENCHMARK(LogYardstickSnprintf);

/// What a record of this peer's costs the collector: read, written again, put in its file and flushed.
void CollectRecord(benchmark::State& state) {
    // Declared before the world, so that it is destroyed after it.
    const Testing::TempDirectory folder;
    World world{{.dataDirectory = folder.Path()}};
    auto& collector = world.ActiveScene().AddObject("collector").Add<Logging::LogCollector>();
    world.Step();
    const std::string record =
        R"({"ticks":638000000000000000,"type":"Vorn.Testing.Postbox","sceneid":"9abcdef0-12345678",)"
        R"("objectid":"7-9","componentid":17715,"event":"SpawnObject","arg1":1,"arg2":"9abcdef0-12345678"})";
    for ([[maybe_unused]] auto _ : state) collector.Push(AsBytes(record), 2);
    state.SetItemsProcessed(state.iterations());
}
// The count is fixed because each pass adds a record: otherwise the library would choose how many
// by their speed.
BENCHMARK(CollectRecord)->Iterations(200'000);

}  // namespace
}  // namespace Vorn::Bench
