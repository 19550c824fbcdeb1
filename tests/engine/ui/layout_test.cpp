/*
 * Checks where elements end up, freely anchored or arranged by a row, a column or a grid. Edges
 * converts an element's world corners back into the canvas's units, with the origin in the
 * canvas's centre, and Are matches them within a hundredth of a unit. Several tests change the
 * tree and measure again without a step between, so a layout must be up to date whenever corners
 * are asked for.
 */
#include "engine/ui/canvas_fixture.h"

namespace Vorn::Testing {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

class LayoutTest : public CanvasFixture<> {
protected:
    /// Left, bottom, right and top in the canvas's units.
    std::array<float, 4> Edges(SceneObject& element) {
        // Corners 0 and 2 are opposite each other, bottom left and top right, and so give all four
        // edges.
        const auto corners = element.Require<Rectangle>().WorldCorners();
        const Vector3 min = root.GetTransform().PointToLocal(corners[0]);
        const Vector3 max = root.GetTransform().PointToLocal(corners[2]);
        return {min.x, min.y, max.x, max.y};
    }

    static auto Are(float left, float bottom, float right, float top) {
        return Pointwise(FloatNear(0.01F), std::array{left, bottom, right, top});
    }
};

TEST_F(LayoutTest, WorldCornersRunClockwiseFromTheBottomLeft) {
    // The quarter turn carries the left edge, 1 metre from the centre, to z = 2 and the right edge
    // to z = 0.
    root.GetTransform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_THAT(root.Require<Rectangle>().WorldCorners(),
                ElementsAre(IsNear({0, -0.5, 2}), IsNear({0, 0.5, 2}), IsNear({0, 0.5, 0}), IsNear({0, -0.5, 0})));
}

TEST_F(LayoutTest, FreeChildrenFollowTheirAnchorsAsTheParentChanges) {
    SceneObject& inset = AddElement(root, {.margin = {10, 20}});
    SceneObject& badge =
        AddElement(inset, {.size = {30, 10}, .fill = {}, .anchor = Anchor::TopRight, .offset = {1, 2}});
    // The margin takes 10 from the left and right and 20 from the top and bottom. The badge's top
    // right corner is the inset's, (190, 80), moved by (1, 2).
    EXPECT_THAT(Edges(inset), Are(-190, -80, 190, 80));
    EXPECT_THAT(Edges(badge), Are(161, 72, 191, 82));

    root.Require<Rectangle>().placement.size = {200, 100};
    EXPECT_THAT(Edges(badge), Are(61, 22, 91, 32));
}

TEST_F(LayoutTest, ARowSharesSpareRoomByWeightAmongTheChildrenThatTakePart) {
    auto& row = root.Add<RowLayout>();
    row.padding = {10, 20};
    row.spacing = 10;
    SceneObject& fixed = AddElement(root, Placement::Fixed({60, 40}));
    SceneObject& floating = AddElement(root, {.floating = true});
    SceneObject& single = AddElement(root);
    SceneObject& twice = AddElement(root, {.fill = {2, 0.5}});
    // Padding leaves 380 by 160. Less two gaps of 10 and the fixed 60, 300 are spare: weights 1
    // and 2 get 100 and 200. The height goes by fill too, so 0.5 gives 80 of the 160.
    EXPECT_THAT(Edges(fixed), Are(-190, -20, -130, 20));
    EXPECT_THAT(Edges(single), Are(-120, -80, -20, 80));
    EXPECT_THAT(Edges(twice), Are(-10, -40, 190, 40));
    // A floating child takes no share and ignores the padding.
    EXPECT_THAT(Edges(floating), Are(-200, -100, 200, 100));

    single.SetActive(false);
    // An inactive child gives up its gap as well as its share: 380 - 60 - 10 = 310.
    EXPECT_THAT(Edges(twice), Are(-120, -40, 190, 40));
    twice.DestroyNow();
    // With no weighted child left to take the spare room, the fixed one sits in the middle.
    EXPECT_THAT(Edges(fixed), Are(-30, -20, 30, 20));
}

TEST_F(LayoutTest, AColumnRunsDownwardAndAGridInItIsAsHighAsItsRows) {
    auto& column = root.Add<ColumnLayout>();
    column.alignment = Anchor::TopLeft;
    column.spacing = 5;
    auto& grid = AddWith<GridLayout>(root, Placement::Height(0));
    grid.columns = 2;
    grid.cellSize = {50, 30};
    grid.spacing = 10;
    for (int cell = 0; cell < 3; ++cell) AddElement(grid.Object());
    SceneObject& below = AddElement(root, Placement::Fixed({20, 20}));

    // Two rows of 30 and a gap of 10 make the grid 70 high, from 100 down to 30, though its
    // placement says 0. The cells' block is 110 wide and centred, and the third cell starts at the
    // block's left.
    EXPECT_THAT(Edges(grid.Object().Child(1)), Are(5, 70, 55, 100));
    EXPECT_THAT(Edges(grid.Object().Child(2)), Are(-55, 30, -5, 60));
    EXPECT_THAT(Edges(below), Are(-200, 5, -180, 25));
}

}  // namespace
}  // namespace Vorn::Testing
