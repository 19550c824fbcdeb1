// A window in which a ball drops onto the ground. Given a file name, it saves a picture in place of the window.
//
//     scene [PICTURE.png]

#include <iostream>
#include <string_view>

#include <vorn/engine/graphics/graphics.h>
#include <vorn/engine/host/host.h>
#include <vorn/engine/physics/physics.h>

using namespace Vorn;

// Builds a small physics scene and shows it through a host, either in a window or as a saved
// picture. BuildYard is handed over as a callback, so the camera, ground and ball come into being
// when the scene is loaded by its registered name. The ball has a rigid body and falls, while the
// ground has only a collider.
void BuildYard(Scene& scene) {
    scene.AddObject("Camera", [](SceneObject& camera) {
        camera.GetTransform().SetPose({0, 1.6F, -3}, Euler(15, 0, 0));
        camera.Add<Camera>();
    });
    scene.AddObject("Ground", [](SceneObject& ground) {
        // Half the box's height of 1 below zero, which puts the lawn's surface at y = 0.
        ground.GetTransform().SetPosition({0, -0.5F, 0});
        ground.Add<BoxCollider>().size = {6, 1, 6};
        AddShape(ground, "Lawn", Primitives::Box({6, 1, 6}), {.color = Color::Hex(0x7FB069)});
    });
    scene.AddObject("Ball", [](SceneObject& ball) {
        ball.GetTransform().SetPosition({0, 2, 0});
        ball.Add<SphereCollider>().radius = 0.25F;
        ball.Add<RigidBody>();
        AddShape(ball, "Skin", Primitives::Sphere(0.25F), {.color = Color::Hex(0xE8743B)});
    });
}

int main(int argc, char** argv) try {
    // A leading dash is taken for a mistyped option, so "scene -h" prints the usage and creates no
    // file.
    if (argc > 2 || (argc == 2 && std::string_view(argv[1]).starts_with('-'))) {
        std::cerr << "usage: scene [PICTURE.png]: a window, or with a file name a picture of the first second\n";
        return 2;
    }
    Host host(argc > 1 ? HostOptions{.headless = true, .frames = 60, .screenshot = argv[1]} : HostOptions{});
    // Registered first, because loading goes by name.
    host.GetWorld().RegisterScene({"Yard", "scenes/yard", BuildYard});
    host.GetWorld().LoadScene("Yard");
    host.Run();
    return 0;
} catch (const Host::NoWindowError& failure) {
    // Handlers are tried in order, so this one stands before the general one.
    std::cerr << failure.what() << "; give a file name to save a picture instead, as in: scene yard.png\n";
    return 1;
} catch (const std::exception& failure) {
    std::cerr << failure.what() << '\n';
    return 1;
}
