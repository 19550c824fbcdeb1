#include "vorn/scenes/start_scene.h"

#include "vorn/art/park.h"
#include "vorn/avatars/framed_mirror.h"
#include "vorn/objects/furniture.h"
#include "vorn/objects/play_area.h"
#include "vorn/scenes/sample_scenes.h"

namespace Vorn::App {
namespace {

struct Control {
    const char* action;
    const char* desktop;
    const char* headset;
};

constexpr Control Controls[] = {
    {"Menu", "Tab", "Menu button"},
    {"Walk", "W A S D", "Left stick"},
    {"Look", "Right button, drag", "Right stick"},
    {"Use, press", "Left button", "Trigger"},
    {"Grab, drop", "Middle button", "Grip"},
    {"Push, pull", "Wheel", "Your arm"},
    {"Teleport", "Alt, aim with Ctrl", "A or X"},
};

void AddControlRow(SceneObject& table, const Control& control, const Color& color) {
    SceneObject& row = AddRow(table, control.action);
    PlacementOf(row) = Placement::Height(39);
    Label& action = AddLabel(row, control.action);
    action.color = Palette::Highlight;
    PlacementOf(action) = Placement::Width(150);
    Label& desktop = AddLabel(row, control.desktop);
    desktop.color = color;
    PlacementOf(desktop) = Placement::Width(250);
    Label& headset = AddLabel(row, control.headset);
    headset.color = color;
    PlacementOf(headset) = Placement::Width(180);
}

void BuildControlsSign(SceneObject& root) {
    SceneObject& sign = AddBoard(root, "Controls", {-1.92F, 1.62F, 2.85F}, {0.66F, 0.46F});
    AddTitle(sign, "Welcome to Vorn");
    AddNote(sign, "Open the menu to create or join a room.");
    SceneObject& table = AddLines(sign);
    AddControlRow(table, {"", "Mouse and keys", "Headset"}, Palette::MutedText);
    for (const Control& control : Controls) AddControlRow(table, control, Palette::Text);
}

void Build(Scene& scene) {
    Art::AddPark(scene);
    AddSceneInfo(scene);
    scene.AddObject("Play Area", BuildPlayArea);
    scene.AddObject("Sign", BuildControlsSign);
    scene.AddObject("Mirror", [](SceneObject& root) { AddMirror(root, {2.75F, 0, 3.7F}, 34); });
}

}  // namespace

SceneDefinition StartScene() {
    return {.name = "Start", .path = "scenes/start", .build = Build};
}

}  // namespace Vorn::App
