#pragma once

namespace Vorn::Engine {

class Collider;
class Component;
class ObjectTemplate;
class Scene;
class SceneObject;
class Scheduler;
class Transform;
class World;

}  // namespace Vorn::Engine

namespace Vorn {

// The engine's vocabulary is the whole framework's: every name of `Vorn::Engine` (the scene graph, components, events,
// routines, math, `Time`, `Log`, JSON, settings and the services' interfaces) is found unqualified anywhere in `Vorn`,
// so the layers above write `SceneObject` and `Log::Warning` as the engine does. It brings no other namespace, and a
// name declared above the engine hides the engine's within its own namespace.
using namespace Engine;

}  // namespace Vorn
