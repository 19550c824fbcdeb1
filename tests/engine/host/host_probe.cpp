// A small hosted program that prints what reaches it. It shows a red square, up and to the right, on blue.

#include <cstdio>

#include <fmt/core.h>

#include "vorn/engine/graphics/external_display.h"
#include "vorn/engine/graphics/graphics.h"
#include "vorn/engine/host/host.h"
#include "vorn/engine/input/input.h"

namespace Vorn {
namespace {

/// Draws the main camera from one metre further right, from where the square is up and to the left.
class Headset final : public Service, public IExternalDisplay {
    bool NeedsFrames() const override { return PacesFrames(); }
    bool PacesFrames() const override { return false; }
    // Points into this object, so the picture lasts only as long as the service does.
    const RenderTexture* LatestPicture() const override { return &eye; }

    void OnPresent() override {
        // Needs the camera that BuildProbe adds. Seen from x 1, the square around (0.5, 0.5, 1)
        // moves to x -0.5 and covers -1 to 0 across and 0 to 1 up, the upper left quarter of this
        // view.
        Camera::Main()->Render({ViewMatrix(Axis::Right, {}), PerspectiveMatrix({-1, -1}, {1, 1}, 0.1F, 10)}, eye);
    }

    RenderTexture eye{{200, 200}};
};

// Turns input into lines of text, which the window tests wait for word by word, so a changed
// wording breaks them. "ready" tells them that frames are running.
class Probe final : public Component {
    void OnFirstFrame() override { fmt::print("ready\n"); }
    void OnDestroy() override { fmt::print("destroyed\n"); }

    void OnFrame() override {
        auto& input = Input::Current();
        for (const KeyCode key : {KeyCode::W, KeyCode::LeftControl}) {
            if (input.WentDown(key)) fmt::print("key {}\n", static_cast<int>(key));
        }
        for (const MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
            const Vector2 place = input.MousePosition();
            if (input.WentDown(button)) fmt::print("button {} at {} {}\n", static_cast<int>(button), place.x, place.y);
        }
        if (input.ScrollDelta().y != 0) fmt::print("wheel {}\n", input.ScrollDelta().y);
        if (input.IsCursorLocked()) {
            const Vector2 axes = input.MouseAxes();
            fmt::print("locked, moving right {} and up {}\n", axes.x > 0, axes.y > 0);
        }
        // Comes after the report above, so the first "locked" line is printed in a later frame,
        // and then one in each frame while the lock lasts.
        if (input.WentDown(KeyCode::L)) input.SetCursorLocked(true);
        if (input.WentDown(KeyCode::H)) World::Current().AddService<Headset>();
    }
};

void BuildProbe(SceneObject& object) {
    object.Add<Probe>();
    object.Add<Camera>().clearColor = Color::Hex(0x3070C0);
    // With side 1 around (0.5, 0.5), the lower left corner of the square sits on the camera's axis
    // and thus in the middle of the window at any size.
    AddShape(object, "Square", Primitives::Quad(), {.color = {1, 0, 0}, .shading = Shading::Unlit}, {0.5F, 0.5F, 1});
}

}  // namespace
}  // namespace Vorn

int main(int argc, char** argv) {
    // Output to a pipe is otherwise held back until a buffer fills, and a parent process waiting
    // for "ready" would not see it in time.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Vorn::Host host({.screenSize = {320, 240},
                     .headless = argc > 1 && std::string_view(argv[1]) == "--headless",
                     .offersHeadset = false});
    host.GetWorld().ActiveScene().AddObject("Probe", Vorn::BuildProbe);
    host.Run();
}
