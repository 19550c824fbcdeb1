/*
 * Checks what a mirror draws by reading pixels back from its texture. The fixture builds a glass,
 * a viewer and a default config; a test adds coloured balls, and Reflection steps the world before
 * it reads the picture. Red balls stand nearer to the glass than green ones, so a colour tells
 * which object was drawn.
 */
#include "vorn/samples/social/avatar/mirror.h"

#include "support/avatars/avatar_test.h"
#include "support/graphics/graphics_test.h"
#include "vorn/engine/ui/ui.h"

namespace Vorn::Testing {
namespace {

using Samples::Social::Mirror;

constexpr Color Red{1, 0, 0};
constexpr Color Green{0, 1, 0};

/// A mirror of 1 by 2 metres at the origin, which faces a viewer on the x axis.
class Mirrors : public AvatarTest {
protected:
    // The mirror member is initialised before this body runs, so the glass exists before the
    // device and the viewer.
    Mirrors() {
        world.AddService<GlDevice>();
        AddObject("Viewer").Add<Camera>().GetTransform().SetPosition({-4, 0, 0});
        mirror.defaultConfig = {1, Mirror::RenderMode::Layers, Layers::Mask(Layers::Default)};
    }

    static void BuildGlass(SceneObject& glass) {
        glass.layer = Layers::UI;
        glass.GetTransform().SetRotation(Euler(0, 90, 0));
        glass.GetTransform().SetLocalScale(Vector3(0.01F));
        // At a scale of 0.01, 100 units are 1 metre; at 0.5 pixels per unit they are 50 pixels.
        glass.Add<Rectangle>().placement = Placement::Fixed({100, 200});
        glass.Add<Canvas>();
        glass.Add<CanvasScaler>().pixelsPerUnit = 0.5F;
        glass.Add<RawImage>();
        glass.Add<Mirror>();
    }

    static void AddBall(SceneObject& parent, const Color& color, float radius, float x) {
        AddShape(parent, "Ball", Primitives::Sphere(radius), {.color = color, .shading = Shading::Unlit}, {x, 0, 0});
    }

    Image Reflection() {
        Step();
        return dynamic_cast<RenderTexture&>(*mirror.Object().Require<RawImage>().texture).Read();
    }

    Mirror& mirror = AddObject("Glass", BuildGlass).Require<Mirror>();
};

TEST_F(Mirrors, ATurnedMirrorKeepsItsShapeAndNearThingsHideFarOnes) {
    AddBall(AddObject("Near"), Red, 0.5F, -2);
    AddBall(AddObject("Far"), Green, 2, -6);
    const Image picture = Reflection();
    ASSERT_EQ(picture.Size(), (PixelSize{50, 100}));
    EXPECT_THAT(picture.At(25, 50), LooksLike(Red));
    // Eleven pixels from the centre the red ball has ended and the green one has not, both across
    // and down, so the picture is not stretched.
    EXPECT_THAT(picture.At(25 + 11, 50), LooksLike(Green));
    EXPECT_THAT(picture.At(25, 50 + 11), LooksLike(Green));
    EXPECT_THAT(picture.At(25, 50 + 18), LooksLike(Colors::Clear));

    const Transform& lens = mirror.Object().FindByName("Mirror Camera")->GetTransform();
    for (const float side : {-1.0F, 1.0F}) {
        // For side 1 the viewer looks along (-0.8, 0, 0.6); mirrored in x that is (0.8, 0, 0.6),
        // and the lens stands one unit behind the centre.
        Camera::Main()->GetTransform().SetPosition({4 * side, 0, -3});
        Step();
        EXPECT_THAT(lens.Forward(), IsNear({0.8F * side, 0, 0.6F}));
        EXPECT_THAT(lens.Position(), IsNear(-lens.Forward()));
    }
}

TEST_F(Mirrors, ThePlatformsConfigWinsAndCanShowTheLocalAvatarAlone) {
    AddTemplate("Ball", [](SceneObject& root) { AddBall(root, Red, 0.5F, -2); });
    mirror.Object().SetParent(&AddAvatarPeer("Ann").Object());
    AddBall(AddObject("Scenery"), Green, 2, -6);
    // The multiplier 2 makes 100 by 200 pixels of 50 by 100; the other entry's 3 would make 150 by
    // 300.
    mirror.platformConfigs = {{RuntimePlatform::Android, {3}},
                              {Application::Platform(), {2, Mirror::RenderMode::AvatarOnly}}};

    const Image picture = Reflection();
    EXPECT_EQ(picture.Size(), (PixelSize{100, 200}));
    EXPECT_GT(CountPixels(picture, LooksLike(Red)), 500);
    EXPECT_EQ(CountPixels(picture, LooksLike(Green)), 0);

    mirror.platformConfigs.clear();
    EXPECT_GT(CountPixels(Reflection(), LooksLike(Green)), 100);

    // This takes effect because the platform configs were cleared above; at zero the mirror gives
    // up its texture.
    mirror.defaultConfig.resolutionMultiplier = 0;
    Step();
    EXPECT_EQ(mirror.Object().Require<RawImage>().texture, nullptr);
}

}  // namespace
}  // namespace Vorn::Testing
