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

// The engine's vocabulary is the whole framework's.
using namespace Engine;

}  // namespace Vorn
