// What a frame costs the main thread as the number of moving objects grows.

#include <benchmark/benchmark.h>

#include "vorn/engine/core/core.h"
#include "vorn/engine/graphics/gl/gl_device.h"
#include "vorn/engine/graphics/graphics.h"
#include "vorn/engine/graphics/view/draw_list.h"

namespace Vorn {
namespace {

class Orbiter final : public Component {
    void OnFrame() override { GetTransform().RotateAround({}, Axis::Up, 1); }
};

/// Boxes that circle in full view of the camera that is returned.
Camera& Populate(World& world, std::int64_t count) {
    auto& root = world.ActiveScene().AddObject("Boxes");
    const auto box = MakeMesh(Primitives::Box(Vector3(0.05F)));
    const auto material = MakeMaterial();
    for (std::int64_t i = 0; i < count; ++i) {
        const Vector3 place = Vector3(i % 25, i / 25 % 20, i / 500) * 0.1F;
        AddShape(root, "Box", box, material, place).Object().Add<Orbiter>();
    }
    auto& camera = world.ActiveScene().AddObject("Camera").Add<Camera>();
    camera.GetTransform().SetPosition({0, 1, -8});
    return camera;
}

template <class Frame>
void Measure(benchmark::State& state, const Frame& frame) {
    frame();
    for ([[maybe_unused]] auto _ : state) frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

/// The engine's own share: stepping, transforms, culling and sorting.
void StepAndCull(benchmark::State& state) {
    World world;
    const Camera& camera = Populate(world, state.range(0));
    DrawList list;
    Measure(state, [&] {
        world.Step();
        list.Gather(camera, camera.GetViewpoint(), {});
    });
    if (std::ssize(list.Opaque()) != state.range(0)) state.SkipWithError("Not every box is in view.");
}

/// With the driver's share too. The picture is small, so that filling it costs next to nothing.
void StepAndDraw(benchmark::State& state) {
    World world;
    world.AddService<GlDevice>();
    const auto target = std::make_shared<RenderTexture>(PixelSize{64, 64});
    Populate(world, state.range(0)).target = target;
    Measure(state, [&] {
        world.Step();
        benchmark::DoNotOptimize(target->Read());
    });
}

void Counts(benchmark::internal::Benchmark* run) {
    run->RangeMultiplier(10)->Range(100, 10'000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
}

BENCHMARK(StepAndCull)->Apply(Counts);
BENCHMARK(StepAndDraw)->Apply(Counts);

}  // namespace
}  // namespace Vorn
