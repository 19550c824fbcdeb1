/*
 * Builds the scenery: a wide meadow with trees, hills and clouds, and a round plaza in its middle.
 * Helper functions compose meshes from primitives, and the builders at the end place them as
 * children of a root object. The ground to stand on is separate from the ground that is seen:
 * floors made of box colliders lie under the visible discs. Positions are computed from an index,
 * without random numbers or stored state.
 */
#include "apps/vorn/art/park.h"

#include <cmath>

#include "apps/vorn/art/palette.h"
#include "vorn/engine/graphics/graphics.h"
#include "vorn/engine/physics/collider.h"
#include "vorn/xr/locomotion/teleport_ray.h"

namespace Vorn::App::Art {
namespace {

using namespace Primitives;

// Lower than the paving at height 0, so that the two discs do not share a plane. The kerb covers
// the step.
constexpr float MeadowLevel = -0.12F;
constexpr float MeadowRadius = 300;
constexpr int Coarse = 14;  ///< Segments for what is small or far away.

/// The `index`th of a sequence that covers a range evenly without looking regular. Unlike random numbers, it gives
/// every peer the same park.
float Scatter(int index, float stride, float min, float max) {
    // Keeps the fraction of index * stride. With the stride of Bearing, the indices 1, 2 and 3
    // give 0.618, 0.236 and 0.854, or about 222, 85 and 307 degrees. A negative index would give a
    // value below min.
    return Lerp(min, max, std::fmod(static_cast<float>(index) * stride, 1.0F));
}

float Bearing(int index) {
    return Scatter(index, 0.618034F, 0, 360);
}

/// A place on a circle around the origin; bearing 0 is straight ahead.
Vector3 Around(float bearing, float distance, float height = 0) {
    return Euler(0, bearing, 0) * Vector3(0, height, distance);
}

/// Ground that things rest on and players teleport to, with its top at `level`.
void AddFloor(SceneObject& root, const Vector2& size, float level, float bearing = 0) {
    constexpr float Thickness = 2;
    root.AddChild("Floor", [&](SceneObject& floor) {
        floor.tag = XR::TeleportRay::Tag;
        // The box is centred on its position, so it is lowered by half its thickness: at level 0
        // it spans -2 to 0.
        floor.GetTransform().SetLocalPose({0, level - Thickness / 2, 0}, Euler(0, bearing, 0));
        floor.Add<BoxCollider>().size = {size.x, Thickness, size.y};
    });
}

/// There is no round collider that is flat, so planks are crossed into a polygon.
void AddRoundFloor(SceneObject& root, float radius) {
    constexpr int Planks = 8;
    constexpr float Spread = 180.0F / Planks;
    // The two ends of each plank are opposite sides of a regular polygon with 16 sides. For a
    // radius of 9, a side is 18 * tan(11.25°) = 3.58 long, so planks of 3.58 by 18, turned by
    // 22.5° each, leave no gap up to the rim.
    const Vector2 plank = 2 * radius * Vector2(std::tan(Radians(Spread / 2)), 1);
    for (int i = 0; i < Planks; ++i) AddFloor(root, plank, 0, Spread * static_cast<float>(i));
}

/// Darker grass, which roots a tree to the ground beyond the reach of real shadows.
MeshData Shade() {
    MeshData shade = Disc(2.2F, Coarse).Moved({0, 0.02F, 0});
    for (auto& vertex : shade.vertices) {
        // Dark at the trunk and the meadow's own colour at the rim, so that the disc shows no
        // edge.
        vertex.color = Lerp(Color::Hex(0x4A7848), Palette::Grass, glm::length(vertex.position) / 2.2F);
    }
    return shade;
}

MeshData LeafyTree(const Color& leaves) {
    MeshData tree = Cone(0.22F, 2.4F, 0.13F, Coarse).Painted(Palette::Bark).Moved({0, 1.2F, 0});
    // The first three numbers are the centre of a ball, and w is its radius.
    for (const Vector4& ball : {Vector4(0, 3.3F, 0, 1.35F), {0.9F, 2.7F, 0.2F, 0.95F}, {-0.8F, 2.8F, -0.3F, 1}}) {
        tree.Append(Sphere(ball.w, 18).Painted(leaves).Moved(Vector3(ball)));
    }
    return tree.Append(Shade());
}

MeshData PineTree() {
    MeshData tree = Cylinder(0.18F, 1.2F, Coarse).Painted(Palette::Bark).Moved({0, 0.6F, 0});
    // A tier's x is its radius and y the height of its middle. The cones are 2 high, so they
    // overlap by 0.9 and 1, and the trunk, 1.2 high, ends inside the lowest, which starts at 1.
    for (const Vector2& tier : {Vector2(1.5F, 2), {1.15F, 3.1F}, {0.8F, 4.1F}}) {
        tree.Append(Cone(tier.x, 2, 0, Coarse).Painted(Palette::Pine).Moved({0, tier.y, 0}));
    }
    return tree.Append(Shade());
}

void AddTrees(SceneObject& root) {
    const auto pine = MakeMesh(PineTree());
    const auto leafy = MakeMesh(LeafyTree(Palette::Leaf));
    // Repeats act as weights: of five trees in a row, two are leafy, two are pines and one is in
    // blossom.
    const std::array kinds{leafy, pine, MakeMesh(LeafyTree(Palette::Blossom)), pine, leafy};
    const auto matte = MakeMaterial({.gloss = 0});
    for (int i = 1; i <= 60; ++i) {
        // Bearing, distance and size have different strides, or they would rise and fall together.
        // Tree 1 is a pine at bearing 222, at a distance of 15 + 0.755 * 30 = 37.6.
        const Vector3 place = Around(Bearing(i), Scatter(i, 0.754878F, PlazaRadius + 6, 45), MeadowLevel);
        auto& tree = AddShape(root, "Tree", kinds[i % kinds.size()], matte, place, Euler(0, Bearing(7 * i), 0));
        tree.GetTransform().SetLocalScale(Vector3(Scatter(i, 0.56984F, 0.9F, 1.4F)));
    }
}

MeshData Hills() {
    MeshData hills;
    for (int i = 1; i <= 21; ++i) {
        const Vector3 size(Scatter(i, 0.56984F, 24, 38), Scatter(i, 0.414214F, 9, 20), 26);
        // Sunk by 4, so that only the upper part of each ellipsoid shows, 5 to 16 high. Its depth
        // of 26 points away from the origin: the nearest hill can start at 80 - 26 = 54, behind
        // the farthest tree at 45.
        const Vector3 place = Around(Bearing(i), Scatter(i, 0.754878F, 80, 135), -4);
        hills.Append(Sphere(1).Moved(place, Euler(0, Bearing(i), 0), size));
    }
    return hills;
}

MeshData Clouds() {
    MeshData cloud;
    // Here x and y place a puff, and z is its radius.
    for (const Vector3& puff : {Vector3(0, 1, 5), {-5.5F, 0, 3.6F}, {5, 0.2F, 4}, {9, -0.5F, 2.6F}}) {
        cloud.Append(Sphere(puff.z, 20).Moved({puff.x, puff.y, 0}, {}, {1, 0.55F, 1}));
    }
    MeshData clouds;
    for (int i = 1; i <= 13; ++i) {
        const Vector3 place = Around(Bearing(i), 150, Scatter(i, 0.414214F, 32, 70));
        clouds.Append(cloud.Moved(place, Euler(0, Bearing(i), 0), Vector3(Scatter(i, 0.754878F, 0.9F, 1.7F))));
    }
    return clouds;
}

/// Four tiles in slightly different shades, with joints.
std::shared_ptr<Texture> Tiles() {
    constexpr int Tile = 128;
    Image image({2 * Tile, 2 * Tile});
    for (int y = 0; y < 2 * Tile; ++y) {
        for (int x = 0; x < 2 * Tile; ++x) {
            // Joints lie along two edges of each tile; its neighbour, or the repeated image,
            // supplies the other two.
            const bool joint = x % Tile < 2 || y % Tile < 2;
            const float shade = joint ? 0.84F : (x / Tile == y / Tile ? 1 : 0.965F);
            image.Set(x, y, {shade, shade, shade});
        }
    }
    auto texture = std::make_shared<ImageTexture>(std::move(image));
    texture->repeats = true;
    return texture;
}

MeshData Bench() {
    MeshData bench;
    for (const float z : {-0.15F, 0.0F, 0.15F}) {
        bench.Append(RoundedBox({1.8F, 0.05F, 0.13F}, 0.015F).Painted(Palette::Wood).Moved({0, 0.45F, z}));
    }
    for (const float y : {0.66F, 0.82F}) {
        // The back is on the +z side, which BuildPlaza turns outward, so whoever sits here faces
        // the middle.
        bench.Append(RoundedBox({1.8F, 0.13F, 0.04F}, 0.015F).Painted(Palette::Wood).Moved({0, y, 0.24F}));
    }
    for (const float x : {-0.7F, 0.7F}) {
        bench.Append(Box({0.06F, 0.43F, 0.42F}).Painted(Palette::Slate).Moved({x, 0.215F, 0.02F}));
        bench.Append(Box({0.06F, 0.86F, 0.05F}).Painted(Palette::Slate).Moved({x, 0.43F, 0.28F}));
    }
    return bench;
}

void AddLamp(SceneObject& root, const Vector3& place) {
    MeshData post = Cone(0.06F, 2.8F, 0.035F, Coarse).Moved({0, 1.4F, 0});
    post.Append(Cone(0.14F, 0.3F, 0.07F, Coarse).Moved({0, 0.15F, 0}));
    auto& lamp = AddShape(root, "Lamp", post, {.color = Palette::Slate, .gloss = 0.5F}, place).Object();
    // A child of the post, so its height counts from the post's foot. It reaches down to 2.75,
    // over the post's top at 2.8.
    AddShape(lamp, "Globe", Sphere(0.2F, 20), {.color = Palette::Stone, .emission = Color::Hex(0xA89060)},
             {0, 2.95F, 0});
}

/// Three linked rings on a plinth.
MeshData Sculpture() {
    MeshData sculpture = Cone(1.3F, 0.6F, 1.15F, 48).Painted(Palette::Stone).Moved({0, 0.2F, 0});
    const MeshData ring = Torus(0.8F, 0.11F, 48);
    // The lowest ring comes down to 1.38 - 0.91 = 0.47, just into the plinth, whose top is at 0.5.
    sculpture.Append(ring.Painted(Palette::Teal).Moved({0, 1.38F, 0}, Euler(90, 25, 0)));
    sculpture.Append(ring.Painted(Palette::Coral).Moved({-0.5F, 2.35F, 0}, Euler(70, -30, 0)));
    sculpture.Append(ring.Painted(Palette::Gold).Moved({0.5F, 2.35F, 0}, Euler(115, -25, 0)));
    return sculpture;
}

}  // namespace

void BuildLandscape(SceneObject& root) {
    const Material grass{.color = Palette::Grass, .gloss = 0};
    AddShape(root, "Meadow", Disc(MeadowRadius), grass, {0, MeadowLevel, 0}).castsShadows = false;
    AddFloor(root, Vector2(2 * MeadowRadius), MeadowLevel);
    AddShape(root, "Hills", Hills(), grass).castsShadows = false;
    AddShape(root, "Clouds", Clouds(), {.color = Color::Hex(0xF8FBFF), .shading = Shading::Unlit}).castsShadows = false;
    AddTrees(root);
}

void BuildPlaza(SceneObject& root) {
    const Material paving{
        .color = Palette::Sand, .mainTexture = Tiles(), .tiling = Vector2(PlazaRadius), .gloss = 0.1F};
    AddShape(root, "Paving", Disc(PlazaRadius, 96), paving).castsShadows = false;
    AddRoundFloor(root, PlazaRadius);
    // The tube spans -0.24 to 0.12 and so hides the edge of the paving above the meadow.
    AddShape(root, "Kerb", Torus(PlazaRadius, 0.18F, 96), {.color = Palette::Stone}, {0, -0.06F, 0});
    AddShape(root, "Sculpture", Sculpture(), {.gloss = 0.6F}, Around(0, PlazaRadius + 1.6F));

    const auto bench = MakeMesh(Bench());
    const auto plain = MakeMaterial();
    // These bearings leave 0 free, where the sculpture stands.
    for (const float bearing : {30.0F, 90.0F, 150.0F, 210.0F, 270.0F, 330.0F}) {
        AddShape(root, "Bench", bench, plain, Around(bearing, PlazaRadius - 1), Euler(0, bearing, 0));
    }
    for (const float bearing : {45.0F, 135.0F, 225.0F, 315.0F}) AddLamp(root, Around(bearing, PlazaRadius - 0.6F));
}

void AddPark(Scene& scene) {
    scene.AddObject("Landscape", BuildLandscape);
    scene.AddObject("Plaza", BuildPlaza);
}

}  // namespace Vorn::App::Art
