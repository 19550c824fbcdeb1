/*
 * Takes pictures of a world and checks their colours. `Photograph` makes sure there is a graphics
 * device, captures the camera's view and saves it on request. `ColorAt` then finds the pixel for a
 * point of the world, even if the picture's size differs from the camera's own, and `LooksLike`
 * compares the result with some tolerance.
 */
#include "support/graphics/graphics_test.h"

#include <cstdlib>

#include <fmt/core.h>

#include "vorn/engine/graphics/resources/png.h"

namespace Vorn::Testing {
namespace {

MATCHER_P2(WithinChannels, expected, tolerance, "") {
    const Color off = arg - expected;
    return std::max({std::abs(off.r), std::abs(off.g), std::abs(off.b), std::abs(off.a)}) <= tolerance;
}

}  // namespace

void SaveIfAsked(const Image& picture) {
    const char* directory = std::getenv("VORN_PICTURES");
    if (!directory) return;
    // Counts over the whole process, so several pictures from one test get different names.
    static int count = 0;
    const auto& test = *testing::UnitTest::GetInstance()->current_test_info();
    auto name = fmt::format("{}.{}.{}.png", test.test_suite_name(), test.name(), ++count);
    // Names of parameterized tests contain slashes, which would otherwise be taken for
    // directories.
    std::ranges::replace(name, '/', '.');
    std::filesystem::create_directories(directory);
    SavePng(picture, std::filesystem::path(directory) / name);
}

Image Photograph(const Camera& camera, PixelSize size) {
    if (!World::Current().FindService<IGraphicsDevice>()) World::Current().AddService<GlDevice>();
    Image picture = camera.Capture(size);
    SaveIfAsked(picture);
    return picture;
}

Camera& GraphicsTest::AddCamera(const Vector3& position) {
    auto& camera = AddObject("Camera").Add<Camera>();
    camera.GetTransform().SetPosition(position);
    camera.clearColor = Colors::Black;
    return camera;
}

Color ColorAt(const Image& picture, const Camera& camera, const Vector3& point) {
    const Vector2 own(camera.PictureSize().width, camera.PictureSize().height);
    const Vector2 taken(picture.Size().width, picture.Size().height);
    // Unless the aspect is fixed, a picture of another shape shows more or less at the sides.
    const Vector2 scale = camera.aspect ? taken / own : Vector2(taken.y / own.y);
    // Offsets are scaled about the centre. With an own size of 1280x720, a 256x256 picture and no
    // fixed aspect, the scale is 256 / 720; screen point (820, 360) lies 180 right of the centre,
    // which becomes 64, and so lands on pixel (192, 128).
    const Vector2 pixel = (Vector2(camera.PointToScreen(point)) - own / 2.0F) * scale + taken / 2.0F;
    return picture.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
}

testing::Matcher<Color> LooksLike(const Color& expected, float tolerance) {
    return WithinChannels(expected, tolerance);
}

int CountPixels(const Image& picture, const testing::Matcher<Color>& matcher) {
    int count = 0;
    for (int y = 0; y < picture.Size().height; ++y) {
        for (int x = 0; x < picture.Size().width; ++x) count += matcher.Matches(picture.At(x, y));
    }
    return count;
}

}  // namespace Vorn::Testing

// Defined in the namespace of `Color`, where GoogleTest finds it by argument-dependent lookup and
// prints readable channels when a match fails.
void Vorn::Engine::PrintTo(const Color& color, std::ostream* out) {
    *out << fmt::format("(r {:.3f}, g {:.3f}, b {:.3f}, a {:.3f})", color.r, color.g, color.b, color.a);
}
