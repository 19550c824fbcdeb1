/*
 * Renders the canvas through the fixture's camera and checks single pixels or summed brightness.
 * The fixture matches the picture to the canvas, so expected positions can be worked out in canvas
 * units, with the canvas's centre at pixel (200, 100) and y counted upwards. The last test looks
 * at the canvas's mesh instead, and uses pictures to trigger its rebuilding.
 */
#include "engine/ui/canvas_fixture.h"
#include "support/graphics/graphics_test.h"
#include "support/ui/test_pointer.h"
#include "vorn/engine/ui/sprites/figure.h"

namespace Vorn::Testing {
namespace {

constexpr Color Red{1, 0, 0};
constexpr Color Green{0, 1, 0};

/// The picture shows exactly the canvas, one pixel to a unit.
class DrawingTest : public CanvasFixture<GraphicsTest> {
protected:
    DrawingTest() {
        camera.clearColor = Colors::Black;
        // Half the canvas is 0.5 high at a distance of 1, so half the angle is atan(0.5). The
        // picture's 2:1 shape then covers the width as well. Another distance or scale in the
        // fixture would need another angle here.
        camera.fieldOfView = 2 * Degrees(std::atan(0.5F));
    }

    Image Picture() const { return Photograph(camera, {400, 200}); }

    /// The summed red of the pixels in an area.
    static float Ink(const Image& picture, const Area& area) {
        // The area's lower bounds count and its upper ones do not, so areas that share an edge
        // count no pixel twice.
        float sum = 0;
        for (int y = static_cast<int>(area.min.y); y < static_cast<int>(area.max.y); ++y) {
            for (int x = static_cast<int>(area.min.x); x < static_cast<int>(area.max.x); ++x) sum += picture.At(x, y).r;
        }
        return sum;
    }
};

TEST_F(DrawingTest, TextIsUprightAndNotMirrored) {
    auto& label = root.Add<Label>();
    label.text = "F";
    label.style = {.size = 150, .alignment = Anchor::Center};
    const Image picture = Picture();
    // An F has its stem on the left and its arms at the top, so a mirrored one fails here and an
    // upside-down one fails below.
    EXPECT_GT(Ink(picture, {{0, 0}, {200, 200}}), 2 * Ink(picture, {{200, 0}, {400, 200}}));
    EXPECT_GT(Ink(picture, {{0, 110}, {400, 200}}), 1.5 * Ink(picture, {{0, 0}, {400, 90}}));

    int softPixels = 0;
    // Row 70 lies below the arms and crosses the stem alone. A sharp stem leaves at most one
    // partly covered pixel at either edge.
    for (int x = 0; x < 400; ++x) softPixels += picture.At(x, 70).r > 0.02F && picture.At(x, 70).r < 0.98F ? 1 : 0;
    EXPECT_LE(softPixels, 2) << "both edges of the stem are sharp, far beyond the atlas's size";
}

TEST_F(DrawingTest, AStrokeThinnerThanAPixelShowsWhereverItFalls) {
    auto& label = AddWith<Label>(root);
    label.text = "I";
    label.style = {.size = 7, .alignment = Anchor::Center};
    for (int eighth = 0; eighth < 16; ++eighth) {
        // Moves the stroke in eighths of a pixel from 0 to 1.875, so that it falls on pixel
        // centres, on borders and in between. The measured strip is one row of ten pixels around
        // the middle.
        label.GetRectangle().placement.offset.x = static_cast<float>(eighth) / 8;
        EXPECT_GT(Ink(Picture(), {{195, 100}, {205, 101}}), 0.6F) << eighth;
    }
}

TEST_F(DrawingTest, ARawImageShowsWhatACameraDrewTheRightWayRound) {
    AddObject("Far canvas", [](SceneObject& far) {
        far.GetTransform().SetLocalPosition({100, 0, 1});
        far.Add<Rectangle>().placement.size = {10, 10};
        far.Add<Canvas>();
        // Red fills just the top left quarter. The rest of the far canvas stays empty and shows
        // the other camera's green, so a flip in either direction would move the red.
        AddWith<SpriteImage>(far, {.fill = {0.5, 0.5}, .anchor = Anchor::TopLeft}).color = Red;
    });
    auto& other = AddObject("Other camera").Add<Camera>();
    other.GetTransform().SetPosition({100, 0, 0});
    other.clearColor = Green;
    other.target = std::make_shared<RenderTexture>(PixelSize{32, 32});
    auto& image = root.Add<RawImage>();
    image.texture = other.target;
    // Runs the world once before the picture, which is taken through the fixture's camera and not
    // through the other one.
    Step();

    const Image picture = Picture();
    EXPECT_THAT(picture.At(100, 150), LooksLike(Red));
    EXPECT_THAT(picture.At(300, 150), LooksLike(Green));
    EXPECT_THAT(picture.At(100, 50), LooksLike(Green));
}

TEST_F(DrawingTest, GraphicsAreLayeredRoundedAndClipped) {
    auto& window = AddWith<SpriteImage>(root, Placement::Fixed({200, 100}));
    window.color = Green;
    window.cornerRadius = 30;
    window.GetRectangle().clips = true;
    // The window covers x 100 to 300 and y 50 to 150. The disc's centre is 50 above the window's,
    // at (200, 150), and its radius is 40, so its upper half lies outside.
    auto& disc = AddWith<SpriteImage>(window.Object(), {.size = {80, 80}, .fill = {}, .offset = {0, 50}});
    disc.sprite = Sprite::FromFigure(Figure().Disc({}, 1), Area::Centered({2, 2}));
    disc.color = Red;

    const Image picture = Picture();
    EXPECT_THAT(picture.At(101, 100), LooksLike(Green));
    EXPECT_THAT(picture.At(98, 100), LooksLike(Colors::Black));
    // The corner's circle has its centre at (130, 80) and a radius of 30. This pixel is about 36
    // away from it.
    EXPECT_THAT(picture.At(104, 54), LooksLike(Colors::Black)) << "the corner is cut";
    // About 35.6 from the disc's centre and so inside it, while the pixel at (235, 115) is about
    // 49 away and shows the window.
    EXPECT_THAT(picture.At(235, 147), LooksLike(Red));
    EXPECT_THAT(picture.At(235, 115), LooksLike(Green));
    EXPECT_THAT(picture.At(200, 153), LooksLike(Colors::Black)) << "the disc's upper half is clipped";
}

TEST_F(DrawingTest, AButtonTintsItsImageWithoutChangingItsColour) {
    const Color grey{0.4F, 0.4F, 0.4F};
    auto& image = root.Add<SpriteImage>();
    image.color = grey;
    root.Add<Button>();
    TestPointer pointer(root);
    pointer.PointAt(root);
    // The tint multiplies the grey: 0.4 becomes 0.5 under the pointer, a factor of 1.25, and 0.32
    // when pressed, a factor of 0.8.
    EXPECT_NEAR(Picture().At(200, 100).r, 0.5, 0.01);
    pointer.Press();
    EXPECT_NEAR(Picture().At(200, 100).r, 0.32, 0.01);
    EXPECT_EQ(image.color, grey);
}

TEST_F(DrawingTest, MeshesAreRebuiltOnlyWhenSeenAndChanged) {
    root.Add<SpriteImage>().cornerRadius = 10;
    auto& label = AddWith<Label>(root);
    label.text = "Before";
    std::vector<Draw> draws;
    canvas.Emit(camera.GetViewpoint(), draws);
    ASSERT_EQ(draws.size(), 1U) << "boxes and glyphs share a texture";
    const Mesh& mesh = *draws[0].mesh;
    // Takes a picture, then compares the revision with the one remembered and remembers the new
    // one. A call thus reports what changed since the call before it.
    auto isRebuilt = [&, revision = mesh.Revision()]() mutable {
        Picture();
        return std::exchange(revision, mesh.Revision()) != mesh.Revision();
    };

    // Neither moving the canvas within view nor assigning the same text again counts as a change.
    root.GetTransform().SetPose({0.1, 0, 2}, Euler(5, 10, 0));
    label.text = "Before";
    EXPECT_FALSE(isRebuilt());
    label.color = Red;
    EXPECT_TRUE(isRebuilt());

    label.text = "After";
    // Turned away, the camera does not see the canvas, so the new text waits. It must not be
    // forgotten, as the rebuild after turning back shows.
    camera.GetTransform().SetRotation(Euler(0, 180, 0));
    EXPECT_FALSE(isRebuilt());
    camera.GetTransform().SetRotation({});
    EXPECT_TRUE(isRebuilt());
}

}  // namespace
}  // namespace Vorn::Testing
