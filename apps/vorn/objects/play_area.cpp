/*
 * Builds a toy table, a ball basket, a spawn board and a hoop as children of one root. The first
 * three are placed by `BallDrop`, where the ball templates put a new ball, so that balls made at
 * the board fall into the basket in front of it. Changing that constant moves them along, but not
 * the hoop, which has a place of its own. The board's buttons work with the templates that the
 * world holds in `ToyTemplates`.
 */
#include "vorn/objects/play_area.h"

#include "vorn/engine/graphics/graphics.h"
#include "vorn/engine/physics/collider.h"
#include "vorn/objects/furniture.h"
#include "vorn/objects/toys.h"
#include "vorn/samples/objects/spawning/simple_basketball_spawner.h"
#include "vorn/samples/objects/spawning/templates_menu.h"
#include "vorn/xr/grasping/graspable.h"

namespace Vorn::App {
namespace {

using namespace Primitives;
using Samples::Single::Spawning::SpawnTemplateControl;
using Samples::Single::Spawning::TemplatesMenu;

void AddToyTable(SceneObject& root) {
    struct Exhibit {
        SceneObject& (*add)(SceneObject&, const Vector3&);
        const char* name;
        const char* hint;
    };
    constexpr Exhibit Exhibits[] = {{AddBalloon, "Balloon", "Grab it, put it anywhere"},
                                    {AddMusicBox, "Music", "Use it to play or stop"},
                                    {AddFlare, "Flare", "Grab it, then use it"},
                                    {AddFireworksBox, "Fireworks", "Use box, then rocket"}};
    constexpr float Pitch = 0.46F;
    // The width follows from the number of exhibits: four make 1.84, with toys at -0.69, -0.23,
    // 0.23 and 0.69. The table's middle stays at -0.42, so a fifth would push its right edge from
    // 0.5 to 0.73, into the basket, which starts at 0.66.
    constexpr Vector2 Size{Pitch * std::size(Exhibits), 0.6F};

    SceneObject& table = AddTable(root, {-0.42F, 0, BallDrop.z}, Size);
    float x = (Pitch - Size.x) / 2;
    for (const Exhibit& exhibit : Exhibits) {
        exhibit.add(table, {x, TableHeight, -0.05F});
        AddTableLabel(table, x, Size.y, exhibit.name, exhibit.hint);
        x += Pitch;
    }
}

/// A low table with a rim, which keeps new balls within reach.
void AddBallBasket(SceneObject& root) {
    constexpr float Side = 0.72F;
    constexpr Vector3 Rim{Side, 0.12F, 0.03F};
    SceneObject& table = AddTable(root, {BallDrop.x, 0, BallDrop.z}, Vector2(Side));
    for (const float yaw : {0.F, 90.F, 180.F, 270.F}) {
        // Half the side less half the rim's thickness, 0.345, keeps the outer faces flush with the
        // table's edge at 0.36. Place and box take the same turn, so that each rim runs along its
        // own edge.
        const Vector3 place = Euler(0, yaw, 0) * Vector3(0, TableHeight + Rim.y / 2, (Side - Rim.z) / 2);
        auto& rim = AddShape(table, "Rim", RoundedBox(Rim, 0.012F), {.color = Palette::Wood}, place, Euler(0, yaw, 0));
        AddSolidBox(rim.Object(), Rim);
    }
    AddTableLabel(table, 0, Side, "Balls", "Grab one and throw it");
}

void AddSpawnBoard(SceneObject& root) {
    const auto& toys = ToyTemplates::Current();
    SceneObject& board = AddBoard(root, "Spawn Board", {BallDrop.x + 0.2F, 1.72F, BallDrop.z + 0.7F}, {0.4F, 0.315F});

    auto& spawner = board.Add<Samples::SimpleBasketballSpawner>();
    spawner.Template = toys.basketball;
    AddPrimaryButton(board, "New basketball")
        .onClick.AddListener(&spawner, &Samples::SimpleBasketballSpawner::SpawnBasketball);
    AddNote(board, "Or spawn another kind:");

    SceneObject& menu = AddColumn(board, "Spawn Menu");
    menu.AddChild(ObjectTemplate("Spawn Button", [](SceneObject& button) {
        MakeButton(button, "Spawn");
        button.Add<SpawnTemplateControl>();
    }));
    // Basketballs have the button above and fireworks come from their box, so the menu offers the
    // other two.
    menu.Add<TemplatesMenu>().Catalogue = {{toys.beachBall, toys.bouncyBall}};
}

/// A ring that balls bounce off, with a net that they fall through. A hand can hold on to it, and it does not give.
void BuildRing(SceneObject& ring, float radius) {
    constexpr int Strands = 16;
    constexpr float Thickness = 0.016F;
    MeshData shape = Torus(radius, Thickness).Painted(Palette::Coral);
    for (int i = 0; i < Strands; ++i) {
        const Quaternion turn = Euler(0, 360.F * static_cast<float>(i) / Strands, 0);
        const Vector3 knot = turn * Vector3(0, 0, radius);
        // Beads stand in for the ring, since a single sphere would close its opening. Neighbours
        // are about 10.5 cm apart, which leaves gaps of some 7 cm, too narrow for the smallest
        // ball at 14 cm across.
        auto& bead = ring.Add<SphereCollider>();
        bead.center = knot;
        bead.radius = Thickness;

        for (const float twist : {-45.F, 45.F}) {
            // Runs from the knot to a point 45 degrees round, 0.4 lower and at 0.6 of the radius.
            // That is two knots on, so strands from knots that are four apart meet there.
            const Vector3 strand = Euler(0, twist, 0) * knot * 0.6F - Axis::Up * 0.4F - knot;
            shape.Append(Cylinder(0.004F, glm::length(strand), 5)
                             .Painted(Palette::Stone)
                             .Moved(knot + strand / 2.F, FromToRotation(Axis::Up, strand)));
        }
    }
    AddShape(ring, "Net", shape, {});
    ring.Add<XR::DefaultGraspable>();
}

void BuildHoop(SceneObject& hoop) {
    constexpr float RingHeight = 2.5F;
    constexpr float RingRadius = 0.27F;
    constexpr Vector3 Board{1.4F, 0.95F, 0.06F};
    constexpr Vector3 BoardCenter{0, RingHeight + 0.35F, -0.1F};

    MeshData shape = Cylinder(0.06F, BoardCenter.y).Moved({0, BoardCenter.y / 2, 0});
    shape = shape.Append(Cone(0.3F, 0.12F, 0.2F).Moved({0, 0.06F, 0})).Painted(Palette::Slate);
    // Each plate stands a little proud of the one behind it, which leaves that one showing as a border.
    float depth = Board.z;
    // Every call adds 8 mm of depth, 4 mm each at front and back, so the plates must be added from
    // the rearmost to the foremost.
    const auto addPlate = [&](const Vector2& size, float rise, const Color& color) {
        shape.Append(RoundedBox({size, depth}, 0.02F).Painted(color).Moved(BoardCenter + Axis::Up * rise));
        depth += 0.008F;
    };
    addPlate(Board, 0, Palette::Teal);
    addPlate(Vector2(Board) - 0.08F, 0, Palette::Stone);
    addPlate({0.6F, 0.45F}, -0.14F, Palette::Coral);
    addPlate({0.52F, 0.37F}, -0.14F, Palette::Stone);
    AddShape(hoop, "Backboard", shape, {});

    AddSolidBox(hoop, Board, BoardCenter);
    AddSolidBox(hoop, {0.12F, BoardCenter.y, 0.12F}, {0, BoardCenter.y / 2, 0});
    // This puts the ring's centre at z -0.43. With its thickness it reaches back to -0.144, just
    // clear of the foremost plate at -0.142.
    BuildRing(AddAt(hoop, "Ring", {0, RingHeight, BoardCenter.z - Board.z - RingRadius}), RingRadius);
}

}  // namespace

void BuildPlayArea(SceneObject& root) {
    AddToyTable(root);
    AddBallBasket(root);
    AddSpawnBoard(root);
    AddAt(root, "Hoop", {-1.9F, 0, 6.5F}, BuildHoop);
}

}  // namespace Vorn::App
