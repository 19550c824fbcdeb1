#pragma once

// Each of these shows one sample, in the park and straight ahead of the origin.

#include "vorn/engine/core/scene/scene.h"

namespace Vorn::App {

/// Adds the scene's `SceneInfo`, beside the camera that the menu takes its picture with.
void AddSceneInfo(Scene& scene);

/// The park, and one root object that `build` fills.
SceneDefinition ExhibitScene(std::string name, std::string path, Builder build);

/// A flock of birds for every peer of the room.
SceneDefinition BoidsScene();

/// Waits in a lobby room until a group is complete.
SceneDefinition LobbyScene();

/// Sliders whose values go to the "User" log file.
SceneDefinition QuestionnaireScene();

/// The switches and counts of the throughput benchmark.
SceneDefinition BenchmarkScene();

/// Two peers side by side, joined by the emulator.
SceneDefinition LoopbackScene();

/// Two peers side by side, joined by one TCP connection.
SceneDefinition DirectScene();

/// Two peers with avatars, and their room server, all in one scene.
SceneDefinition LocalRoomScene();

}  // namespace Vorn::App
