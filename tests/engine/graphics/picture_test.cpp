/*
 * Renders small scenes and checks the colours of chosen pixels. Most tests build flat, unlit
 * shapes, so that a colour can be predicted exactly, and look them up by the place in the world
 * where they should appear. Each look takes a new photograph, so a change to a mesh, material or
 * object shows in the next one. Destroyed objects and views rendered into textures need a step of
 * the world first.
 */
#include "support/graphics/graphics_test.h"
#include "vorn/engine/graphics/gl/gl_name.h"
#include "vorn/engine/graphics/view/command_buffer.h"

namespace Vorn::Testing {
namespace {

using testing::Not;

constexpr Color Red{1, 0, 0};
constexpr Color Green{0, 1, 0};
constexpr Color Blue{0, 0, 1};

// Unlit, so that no lamp or sky changes the colour. An alpha below one also switches blending on,
// which decides how the shape is sorted.
Material Flat(const Color& color) {
    return {.color = color, .shading = Shading::Unlit, .blending = color.a < 1 ? Blending::Alpha : Blending::Opaque};
}

class PictureTest : public GraphicsTest {
protected:
    MeshRenderer& AddQuad(const Material& look, const Vector3& position, float size = 1) {
        return AddShape(root, "Quad", Primitives::Quad(Vector2(size)), look, position);
    }

    Color Seen(const Vector3& point) const { return ColorAt(Photograph(camera), camera, point); }

    SceneObject& root = AddObject("Root");
    Camera& camera = AddCamera();
};

TEST_F(PictureTest, RightIsRightUpIsUpAndNearHidesFar) {
    AddQuad(Flat(Red), {1, 0, 3});
    AddQuad(Flat(Green), {0, 1, 3});
    // Larger and farther away. Pixel (79, 68) passes above the red square, at a height of about
    // 0.64 where that ends at 0.5, and still meets this one.
    AddQuad(Flat(Blue), {2, 0, 6}, 3);
    AddQuad(Flat(Red), {0, -1, 3}).GetTransform().SetLocalEulerAngles({0, 180, 0});
    // A negative scale reverses the winding of the triangles, which must not turn the front into a
    // back.
    AddQuad(Flat(Green), {-1, 0, 3}).GetTransform().SetLocalScale({-0.5F, 1, 1});

    const Image picture = Photograph(camera, {100, 100});
    EXPECT_THAT(picture.At(79, 50), LooksLike(Red));
    EXPECT_THAT(picture.At(50, 79), LooksLike(Green));
    EXPECT_THAT(picture.At(79, 68), LooksLike(Blue));
    EXPECT_THAT(picture.At(50, 21), LooksLike(Colors::Black)) << "a back face";
    EXPECT_THAT(picture.At(21, 50), LooksLike(Green)) << "a mirrored front face";
}

TEST_F(PictureTest, ColoursComeOutAsGivenAndMixAsLightDoes) {
    const Color given = Color::Hex(0x3070C0);
    // The same colour is given by material, by texture and by vertices, and has to come out equal
    // all three ways.
    Material textured = Flat(Colors::White);
    textured.mainTexture = std::make_shared<ImageTexture>(Image({3, 3}, given));
    AddQuad(Flat(given), {-1, 0, 3});
    AddQuad(textured, {0, 0, 3});
    AddShape(root, "Painted", Primitives::Quad().Painted(given), Flat(Colors::White), {1, 0, 3});
    AddQuad(Flat(Colors::White.WithAlpha(0.5F)), {0, 1, 3});

    for (const float x : {-1.0F, 0.0F, 1.0F}) EXPECT_THAT(Seen({x, 0, 3}), LooksLike(given, 0.005F)) << x;
    // Half of white light over black is 0.5 in linear terms, which is 188 or 0xBC as stored.
    // Mixing the stored numbers would give 0x80.
    EXPECT_THAT(Seen({0, 1, 3}), LooksLike(Color::Hex(0xBCBCBC)));
}

TEST_F(PictureTest, EdgesAndDistantTexturesAreSmoothed) {
    AddQuad(Flat(Colors::White), {0, 0, 3}).GetTransform().SetLocalEulerAngles({0, 0, 20});
    // Pixels that an edge covers by half are this grey; without smoothing there would be just
    // black and white ones.
    EXPECT_GT(CountPixels(Photograph(camera), LooksLike(Color::Hex(0xBCBCBC))), 30);

    Image stripes({256, 256}, Colors::Black);
    // Every fourth column is white, so the average light is a quarter, stored as 0x89. That value
    // appears when the texels are averaged as light, not when single ones are picked.
    for (int i = 0; i < 256 * 256; i += 4) stripes.Set(i % 256, i / 256, Colors::White);
    AddQuad({.mainTexture = std::make_shared<ImageTexture>(stripes), .shading = Shading::Unlit}, {0, 0, 2}, 0.2F);
    EXPECT_THAT(Seen({0, 0, 2}), LooksLike(Color::Hex(0x898989), 0.05F));
}

TEST_F(PictureTest, BlendsFromFarToNearAndDrawsOnTopLast) {
    // Nearly opaque, so whatever is blended last decides the colour, yet below one so that it
    // counts as blended. The near square is added first, so drawing in the order of creation would
    // end with green.
    AddQuad(Flat(Red.WithAlpha(0.999F)), {0, 0, 2}, 0.2F);
    AddQuad(Flat(Green.WithAlpha(0.999F)), {0, 0, 3});
    EXPECT_THAT(Seen({0, 0, 2}), LooksLike(Red, 0.05F));

    AddQuad(Flat(Green), {0, 0, 1});
    // Neither its distance nor the opaque square in front hides it.
    AddQuad(Flat(Blue), {0, 0, 9}).material->onTop = true;
    EXPECT_THAT(Seen({0, 0, 2}), LooksLike(Blue));
}

TEST_F(PictureTest, OneRenderersDrawsKeepTheirOrder) {
    struct Layered final : Renderer {
        void Emit(const Viewpoint& /*viewpoint*/, std::vector<Draw>& draws) override {
            // The nearer layer is emitted first. Sorting these two by distance would put red on
            // top, but within one renderer the order of emission holds.
            draws.push_back({&quad, &under, PoseMatrix({0, 0, 2}, {})});
            draws.push_back({&quad, &over, PoseMatrix({0, 0, 3}, {})});
        }
        // The draws point to these, so they are members and outlive the call to Emit.
        Mesh quad{Primitives::Quad()};
        Material under = Flat(Red.WithAlpha(0.999F));
        Material over = Flat(Green.WithAlpha(0.999F));
    };
    root.Add<Layered>();
    EXPECT_THAT(Seen({0, 0, 2}), LooksLike(Green, 0.05F));
}

TEST_F(PictureTest, ChangedMeshesAndTexturesAreUploadedAgain) {
    const auto texture = std::make_shared<ImageTexture>(Image({1, 1}, Red));
    auto& quad = AddQuad({.mainTexture = texture, .shading = Shading::Unlit}, {0, 0, 3});
    EXPECT_THAT(Seen({0, 0, 3}), LooksLike(Red));

    // A new size as well as new pixels, so the texture's storage has to change along.
    texture->Edit() = Image({2, 2}, Blue);
    texture->Edit().Set(1, 1, Green);
    // Now spans 0.5 to 1.5 across, so the middle of the view is empty. The texel (1, 1) is its
    // upper right quarter.
    quad.mesh->Edit() = Primitives::Quad().Moved({1, 0, 0});
    EXPECT_THAT(Seen({0, 0, 3}), LooksLike(Colors::Black));
    EXPECT_THAT(Seen({1.4F, 0.4F, 3}), LooksLike(Green));
    EXPECT_THAT(Seen({0.6F, 0.4F, 3}), LooksLike(Blue));

    // Points past the quad's vertices. The mesh is then not drawn and one error is logged, instead
    // of the index reaching the graphics driver.
    quad.mesh->Edit().indices.back() = 4;
    EXPECT_THAT(Seen({0.6F, 0.4F, 3}), LooksLike(Colors::Black));
    EXPECT_EQ(log.TakeErrors().size(), 1U);
}

TEST_F(PictureTest, ADistanceFieldHasASharpEdgeHoweverEnlarged) {
    Image ramp({2, 1}, Colors::Clear, PixelFormat::Alpha);
    // Alpha runs from zero on the left to one on the right and passes a half in the middle. A
    // plain texture would show a wide fade there; the field turns from nothing to full red within
    // a few pixels.
    ramp.Set(1, 0, Colors::White);
    const auto field = std::make_shared<ImageTexture>(ramp);
    AddQuad({.color = Red, .mainTexture = field, .shading = Shading::DistanceField, .blending = Blending::Alpha},
            {0, 0, 1});

    const Image picture = Photograph(camera);
    EXPECT_THAT(picture.At(125, 128), LooksLike(Colors::Black));
    EXPECT_THAT(picture.At(130, 128), LooksLike(Red));
}

TEST_F(PictureTest, TheSunCastsShadowsThatTheSkyLightens) {
    // The sun stands at 45 degrees on the left, so the ball at height 1 throws its shadow around
    // (1, 0, 0), where the camera above sees the floor past the ball.
    root.Add<Sky>().daylight.towardsSun = {-1, 1, 0};
    camera.GetTransform().SetPose({0, 5, 0}, Euler(90, 0, 0));
    AddShape(root, "Floor", Primitives::Disc(5), {});
    auto& ball = AddShape(root, "Ball", Primitives::Sphere(0.4F), {}, {0, 1, 0});

    const float sunny = Seen({-1, 0, 0}).g;
    EXPECT_GT(sunny, 0.9F);
    // The shadow is not black: what remains is the sky's light.
    EXPECT_NEAR(Seen({1, 0, 0}).g, Daylight().skyLight.g, 0.03F);

    ball.castsShadows = false;
    EXPECT_NEAR(Seen({1, 0, 0}).g, sunny, 0.03F);
}

TEST_F(PictureTest, TheSkyFadesFromZenithToHorizon) {
    // Without a clear colour, the sky is drawn behind everything.
    camera.clearColor.reset();
    EXPECT_THAT(Seen({0, -0.1F, 1}), LooksLike(Daylight().horizon));
    camera.GetTransform().SetLocalEulerAngles({-90, 0, 0});
    EXPECT_THAT(Seen({0, 1, 0}), LooksLike(Daylight().zenith, 0.05F));
}

TEST_F(PictureTest, ASkinnedMeshBendsWithItsBones) {
    root.GetTransform().SetPosition({0, 0, 4});
    auto& elbow = root.AddChild("Elbow").GetTransform();
    elbow.SetLocalPosition({0, 0.5F, 0});
    MeshData limb = Primitives::Box({0.2F, 1, 0.2F}).Painted(Red);
    // The lower box keeps the default bone, the first in Bind, and this one follows the second.
    limb.Append(Primitives::Box({0.2F, 1, 0.2F}).Painted(Green).Moved({0, 1, 0}).BoundTo(1));
    auto& arm = root.Add<SkinnedMeshRenderer>();
    arm.mesh = MakeMesh(limb);
    arm.material = MakeMaterial(Flat(Colors::White));
    // The pose at this moment is the rest pose, so nothing bends until a bone moves.
    arm.Bind({root.GetTransform(), elbow});
    EXPECT_THAT(Seen({0, 1.3F, 4}), LooksLike(Green));

    // The point 0.8 above the elbow swings to 0.8 beside it, from (0, 1.3) to (0.8, 0.5).
    elbow.SetLocalEulerAngles({0, 0, -90});
    EXPECT_THAT(Seen({0, 1.3F, 4}), LooksLike(Colors::Black));
    EXPECT_THAT(Seen({0.8F, 0.5F, 4}), LooksLike(Green));
    EXPECT_THAT(Seen({0, -0.3F, 4}), LooksLike(Red));

    // Each vertex lands midway between where the two bones would take it: (0, 1.3) and (0.8, 0.5)
    // give (0.4, 0.9).
    for (auto& vertex : arm.mesh->Edit().skin) vertex = {.bones = {0, 1}, .weights = {0.5F, 0.5F}};
    EXPECT_THAT(Seen({0.4F, 0.9F, 4}), LooksLike(Green)) << "halfway between the two bones";
}

TEST_F(PictureTest, LinesAndParticlesFaceTheViewer) {
    auto& line = root.Add<LineRenderer>();
    line.points = {{0, -1, 0}, {0, 0, 0}, {0, 1, 0}};
    line.startWidth = line.endWidth = 0.2F;
    line.material->color = Red;
    auto& sparks = root.AddChild("Sparks").Add<ParticleSystem>();
    sparks.GetTransform().SetPosition({0, 1.5F, 0});
    // Without speed the particles stay at their source, where the test looks for them.
    sparks.speed = {0, 0};
    sparks.size = {0.5F, 0.5F};
    sparks.startColor = sparks.endColor = Green;
    sparks.Play();
    Step(3);

    // From the front and from the side. A flat strip that did not turn would vanish in one of the
    // views.
    for (const Vector3& place : {Vector3(0, 0, -4), {4, 0, 0}}) {
        camera.GetTransform().SetPose(place, LookRotation(-place));
        // Equal in x and z, so from both sides the point lies 0.06 off the line's middle, within
        // its half width of 0.1; the next lies 0.15 off, outside.
        EXPECT_THAT(Seen({0.06F, 0.5F, 0.06F}), LooksLike(Red));
        EXPECT_THAT(Seen({0.15F, 0.5F, 0.15F}), LooksLike(Colors::Black));
        EXPECT_THAT(Seen({0, 1.5F, 0}), LooksLike(Green));
    }
}

TEST_F(PictureTest, MasksAndCommandBuffersChooseWhatIsDrawn) {
    auto& left = AddQuad(Flat(Red), {-1, 0, 3});
    AddQuad(Flat(Green), {1, 0, 3}).Object().layer = Layers::FirstFree;
    camera.cullingMask = Layers::Mask(Layers::FirstFree);
    EXPECT_THAT(Seen({-1, 0, 3}), LooksLike(Colors::Black));
    EXPECT_THAT(Seen({1, 0, 3}), LooksLike(Green));

    const auto buffer = std::make_shared<CommandBuffer>();
    // Drawn although the camera's mask leaves its layer out, and with the buffer's material in
    // place of its own.
    buffer->DrawRenderer(left, MakeMaterial(Flat(Blue)));
    camera.commandBuffers = {buffer};
    EXPECT_THAT(Seen({-1, 0, 3}), LooksLike(Blue));

    // The buffer still names the renderer after it is gone, and must then skip it.
    left.Object().Destroy();
    Step();
    EXPECT_THAT(Seen({-1, 0, 3}), LooksLike(Colors::Black));
    EXPECT_THAT(Seen({1, 0, 3}), LooksLike(Green));
}

TEST_F(PictureTest, ARenderTextureShowsAnotherCamerasViewWithItsTransparency) {
    // Far above the other camera, so that neither sees the other's shapes.
    auto& remote = AddCamera({0, 100, 0});
    remote.clearColor = Colors::Clear;
    remote.target = world.Use<RenderTexturePool>().Take({64, 64});
    AddQuad(Flat(Red), {1, 101, 3});
    AddQuad(Flat(Green.WithAlpha(0.5F)), {-1, 101, 3});
    AddQuad({.mainTexture = remote.target, .shading = Shading::Unlit, .blending = Blending::Alpha}, {0, 0, 1});
    camera.clearColor = Blue;
    EXPECT_THAT(Seen({0.29F, 0.29F, 1}), LooksLike(Blue)) << "nothing is drawn into it yet";

    Step();
    EXPECT_THAT(Seen({0.29F, 0.29F, 1}), LooksLike(Red));
    // Half green over the blue behind the screen, mixed as light: 0.5 of each is stored as 0xBC.
    EXPECT_THAT(Seen({-0.29F, 0.29F, 1}), LooksLike(Color::Hex(0x00BCBC)));
    EXPECT_THAT(Seen({0.29F, -0.29F, 1}), LooksLike(Blue));
    // The texture keeps the full green beside an alpha of a half, not a green already darkened by
    // it.
    EXPECT_THAT(remote.target->Read().At(13, 50), LooksLike(Green.WithAlpha(0.5F)));
}

TEST_F(PictureTest, AnEyesViewReachesAForeignTexture) {
    const Color given = Color::Hex(0x3070C0);
    AddQuad(Flat(given), {10, 0, 2}, 0.5F);
    const RenderTexture eye({40, 40});
    // A lopsided view, as for one eye: from -1.5 to 0.5 across. Straight ahead is three quarters
    // of the way, pixel 30 of 40, and not the middle.
    camera.Render({ViewMatrix({10, 0, 0}, {}), PerspectiveMatrix({-1.5F, -1}, {0.5F, 1}, 0.1F, 10)}, eye);

    const auto foreign = GlName::Texture();
    glBindTexture(GL_TEXTURE_2D, foreign);
    // Storage of the same size but without content, so the colour found below can come from
    // nowhere but the copy.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 40, 40, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    device.CopyToTexture(eye, foreign);
    Image copy(eye.Size());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, copy.Data().data());

    EXPECT_THAT(copy.At(30, 20), LooksLike(given, 0.005F));
    EXPECT_THAT(copy.At(20, 20), Not(LooksLike(given)));
    // The direct calls above report nothing themselves, so errors are collected here.
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

}  // namespace
}  // namespace Vorn::Testing
