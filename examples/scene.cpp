// A window in which a ball drops onto the ground. Given a file name, it saves a picture in place of the window.

#include <vorn/engine/graphics/graphics.h>
#include <vorn/engine/host/host.h>
#include <vorn/engine/physics/physics.h>

using namespace Vorn;

void BuildYard(Scene& scene) {
    scene.AddObject("Camera", [](SceneObject& camera) {
        camera.GetTransform().SetPose({0, 1.6F, -3}, Euler(15, 0, 0));
        camera.Add<Camera>();
    });
    scene.AddObject("Ground", [](SceneObject& ground) {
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

int main(int argc, char** argv) {
    Host host(argc > 1 ? HostOptions{.headless = true, .frames = 60, .screenshot = argv[1]} : HostOptions{});
    host.GetWorld().RegisterScene({"Yard", "scenes/yard", BuildYard});
    host.GetWorld().LoadScene("Yard");
    host.Run();
}
