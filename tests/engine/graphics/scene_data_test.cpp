/*
 * Checks the parts of graphics that give results without a graphics device: generated shapes, PNG
 * files, screen rays, materials, pooled textures, draw lists and particles. The shape and PNG
 * tests only compare values. The other tests run in a world, where objects are added and, for
 * particles, time is moved on with Step. Expected values are worked out by hand from the geometry
 * or the timing, so a change of convention, such as which way y counts, shows up as a wrong
 * number.
 */
#include "support/graphics/graphics_test.h"
#include "vorn/engine/core/data/base64.h"
#include "vorn/engine/graphics/resources/png.h"
#include "vorn/engine/graphics/view/draw_list.h"

namespace Vorn::Testing {
namespace {

using SceneDataTest = WorldTest;

TEST(PrimitivesTest, HaveTheirSizeAndVolumeAndFaceOutward) {
    using namespace Primitives;
    // Extents are half sizes. Capsule(1, 4) is 4 high with its caps, so its volume is 2 Pi for the
    // straight part plus 4 Pi / 3 for the two half spheres, 10 Pi / 3 together.
    const struct {
        const char* name;
        MeshData shape;
        Vector3 extents;
        float volume;
    } cases[] = {
        {"box", Box({1, 2, 3}), {0.5F, 1, 1.5F}, 6},
        {"mirrored box", Box().Moved({}, {}, {-1, 2, 1}), {0.5F, 1, 0.5F}, 2},
        {"rounded box", RoundedBox({1, 2, 3}, 0.25F), {0.5F, 1, 1.5F}, 5.71F},
        {"sphere", Sphere(1), {1, 1, 1}, 4 * Pi / 3},
        {"capsule", Capsule(1, 4), {1, 2, 1}, 10 * Pi / 3},
        {"cylinder", Cylinder(1, 4), {1, 2, 1}, 4 * Pi},
        {"cone", Cone(1, 3), {1, 1.5F, 1}, Pi},
        {"torus", Torus(2, 0.5F), {2.5F, 0.5F, 2.5F}, Pi * Pi},
    };
    for (const auto& [name, shape, extents, volume] : cases) {
        SCOPED_TRACE(name);
        float enclosed = 0;
        // Adds up the signed volumes of the tetrahedra between the origin and each triangle.
        // Triangles wound inward would count as negative, so the mirrored box reaches +2 only if
        // mirroring also turns its winding round.
        for (std::size_t i = 0; i < shape.indices.size(); i += 3) {
            const auto corner = [&, &mesh = shape](int n) { return mesh.vertices.at(mesh.indices.at(i + n)); };
            const Vector3 origin = corner(0).position;
            const Vector3 face = glm::cross(corner(1).position - origin, corner(2).position - origin);
            enclosed += glm::dot(origin, face) / 6;
            // The corner's normal may lean about 25 degrees from the face, as it does on smoothly
            // shaded curves. The small constant lets triangles without area pass, for which both
            // sides are zero.
            ASSERT_GE(glm::dot(face, corner(0).normal), 0.9F * glm::length(face) - 1e-6F);
        }
        // Flat facets only approximate a curved surface, hence the 4 percent.
        EXPECT_NEAR(enclosed, volume, 0.04F * volume);
        EXPECT_THAT(Mesh(shape).GetBounds().extents, IsNear(extents));
    }
}

TEST(PngTest, KeepsPixelsAndPutsTheTopRowFirst) {
    Image image({3, 2}, Color::Hex(0x102030, 0.5F));
    // A single odd pixel in a corner of an image that is not square shows up mirrored rows and
    // swapped axes.
    image.Set(2, 1, Colors::White);
    EXPECT_EQ(DecodePng(EncodePng(image)), image);

    // From another encoder: one column of grey, white above black.
    const Bytes foreign =
        FromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAACCAAAAAC86un7AAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC");
    // A flip made in both encoding and decoding would cancel out in the round trip above, so the
    // row order needs a file made elsewhere. Its top row must land at y 1, because y counts upward
    // from the bottom.
    const auto decoded = DecodePng(foreign);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->At(0, 1), Colors::White);
    EXPECT_EQ(decoded->At(0, 0), Colors::Black);
}

TEST(PngTest, RefusesWhatIsDamagedOrHuge) {
    EXPECT_TRUE(DecodePng(EncodePng(Image({4096, 1}))));
    // The limit holds for each side by itself, however few pixels the image has.
    EXPECT_FALSE(DecodePng(EncodePng(Image({4097, 1}))));
    EXPECT_FALSE(DecodePng(EncodePng(Image({1, 4097}))));

    const Bytes png = EncodePng(Image({8, 8}, Colors::White));
    // Cuts that fall only in the last 20 bytes are left out: the end chunk takes 12, the checksum
    // of the pixel chunk 4 and that of the compressed data 4, so every pixel could still be there.
    for (std::size_t size = 0; size < png.size() - 20; ++size)
        EXPECT_FALSE(DecodePng(ByteView(png).first(size))) << size;
}

TEST_F(SceneDataTest, ScreenRaysAndPointsAgree) {
    auto& camera = AddObject("Camera").Add<Camera>();
    camera.GetTransform().SetPose({1, 2, 3}, Euler(0, 90, 0));
    camera.fieldOfView = 90;
    Stage::Current().screenSize = {200, 100};

    const Ray corner = camera.RayThrough({200, 100});
    // The camera looks along +x with -z to its right. At distance 1 the top right corner lies 1 up
    // and, as the screen is twice as wide as high, 2 to the right.
    EXPECT_THAT(corner.direction, IsNear(Normalized(Vector3(1, 1, -2))));
    EXPECT_NEAR(camera.PointToScreen(corner.origin).z, camera.nearPlane, 1e-5F);
    // The point is 2 ahead, 2 to the left and 1 below. The view reaches 4 sideways and 2 up or
    // down at that depth, so it lies halfway from the centre to the left and bottom edges.
    EXPECT_THAT(camera.PointToScreen({3, 1, 5}), IsNear({50, 25, 2}, 1e-3F));
}

TEST_F(SceneDataTest, TheMainCameraIsTheOldestOnTheScreen) {
    auto& offscreen = AddObject("Offscreen").Add<Camera>();
    offscreen.target = std::make_shared<RenderTexture>(PixelSize{2, 2});
    EXPECT_EQ(Camera::Main(), nullptr);

    auto& first = AddObject("First").Add<Camera>();
    auto& second = AddObject("Second").Add<Camera>();
    EXPECT_EQ(Camera::Main(), &first);
    first.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);

    offscreen.Render();
    EXPECT_EQ(offscreen.target->Read(), Image({2, 2})) << "there is no device";
}

TEST_F(SceneDataTest, AnOwnMaterialIsCopiedOnceAndSparesTheOthers) {
    const auto shared = MakeMaterial({.gloss = 1});
    auto& renderer = AddShape(AddObject("Root"), "Shape", MakeMesh(), shared);
    const auto own = renderer.OwnMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->gloss, 1);
    EXPECT_EQ(renderer.OwnMaterial(), own);

    // Assigning a material drops the own copy, so the next call has to copy again instead of
    // handing out the shared one.
    renderer.material = shared;
    EXPECT_NE(renderer.OwnMaterial(), shared);
}

TEST_F(SceneDataTest, ThePoolLendsATextureAgainOnlyOnceItIsDropped) {
    auto& pool = world.Use<RenderTexturePool>();
    auto held = pool.Take({4, 4});
    const Ref<RenderTexture> first = held.get();
    // This second texture is dropped at the end of the statement, while the first is still held.
    EXPECT_NE(pool.Take({4, 4}), held);
    held.reset();
    EXPECT_EQ(pool.Take({4, 4}).get(), first.Get());

    // Fifteen other sizes are taken and dropped at once, after which the pool must have let go of
    // the unused 4 by 4 texture.
    for (int side = 5; side < 20; ++side) pool.Take({side, side});
    EXPECT_FALSE(first) << "spare textures pile up";
}

TEST_F(SceneDataTest, WhatIsOutOfSightIsCulledButStillCastsItsShadow) {
    auto& root = AddObject("Root");
    // One box ahead, one behind, one very far ahead and one without a valid place. One is drawn
    // but two cast shadows, so the casters include a box that the camera does not draw.
    for (const float z : {3.0F, -3.0F, 900.0F, std::nanf("")}) AddShape(root, "Box", Primitives::Box(), {}, {0, 0, z});
    const auto& camera = root.Add<Camera>();
    DrawList list;
    list.Gather(camera, camera.GetViewpoint(), {});
    EXPECT_EQ(list.Opaque().size(), 1U);
    EXPECT_EQ(list.ShadowCasters().size(), 2U);
}

TEST_F(SceneDataTest, ParticlesPlayUntilTheLastHasDied) {
    auto& sparks = AddObject("Sparks").Add<ParticleSystem>();
    sparks.looping = false;
    sparks.duration = 1;
    sparks.rate = 20;
    sparks.lifetime = {2, 2};
    Step(5);
    EXPECT_FALSE(sparks.IsPlaying());

    sparks.Play();
    sparks.emissionEnabled = false;
    Step(25);
    EXPECT_TRUE(sparks.IsPlaying());
    EXPECT_EQ(sparks.ParticleCount(), 0U);

    sparks.emissionEnabled = true;
    // The counts fit steps of 20 ms. Emission was off for the first 0.5 s of the 1 s duration, so
    // 10 particles are born, and at 2 s all still live. The last dies at about 3 s, before the
    // final 55 steps end.
    Step(75);
    EXPECT_TRUE(sparks.IsPlaying());
    EXPECT_NEAR(sparks.ParticleCount(), 10, 1);
    Step(55);
    EXPECT_FALSE(sparks.IsPlaying());
}

}  // namespace
}  // namespace Vorn::Testing
