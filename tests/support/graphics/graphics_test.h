#pragma once

#include "support/world_test.h"
#include "vorn/engine/graphics/gl/gl_device.h"
#include "vorn/engine/graphics/graphics.h"

namespace Vorn::Testing {

/// When VORN_PICTURES names a directory, saves `picture` there under the test's name, to be looked at.
void SaveIfAsked(const Image& picture);

/// What `camera` shows, drawn offscreen and saved if asked. The world gets a graphics device if it has none.
Image Photograph(const Camera& camera, PixelSize size = {256, 256});

/// A world that draws from the start, so that render textures are filled too.
class GraphicsTest : public WorldTest {
protected:
    /// Adds a camera that looks forward, before a black background.
    Camera& AddCamera(const Vector3& position = {});

    GlDevice& device = world.AddService<GlDevice>();
};

/// The colour of `picture`, which `camera` took, where a point of the world appears.
Color ColorAt(const Image& picture, const Camera& camera, const Vector3& point);

/// Matches a colour each of whose channels is within `tolerance` of `expected`.
testing::Matcher<Color> LooksLike(const Color& expected, float tolerance = 0.02F);

int CountPixels(const Image& picture, const testing::Matcher<Color>& matcher);

}  // namespace Vorn::Testing

namespace Vorn::Engine {

void PrintTo(const Color& color, std::ostream* out);

}  // namespace Vorn::Engine
