#pragma once

#include "vorn/engine/core/scene/scene_object.h"

namespace Vorn::Engine {

/// A set of root objects that are loaded and unloaded together.
class Scene final : public Trackable {
public:
    const std::string& Name() const { return name; }
    const std::string& Path() const { return path; }

    /// Adds a root object, as `SceneObject::AddChild` adds a child.
    SceneObject& AddObject(std::string objectName, const Builder& build = {});
    SceneObject& AddObject(const ObjectTemplate& recipe);

    /// A snapshot of the root objects, in the order they were added.
    std::vector<SceneObject*> Roots() const { return top->Children(); }

    /// The first `T` in the scene, root by root and depth first; or null.
    template <class T>
    T* Find(Inactive inactive = Inactive::Skip) const {
        return top->FindInSubtree<T>(inactive);
    }

    template <class T>
    std::vector<T*> FindAll(Inactive inactive = Inactive::Skip) const {
        return top->FindAllInSubtree<T>(inactive);
    }

private:
    friend class SceneObject;
    friend class World;

    Scene(std::string name, std::string path);

    /// A new scene is asleep.
    static std::unique_ptr<Scene> Make(std::string name = {}, std::string path = {});

    std::string name;
    std::string path;
    std::unique_ptr<SceneObject> top;  ///< Holds the roots, so that they wake and end as one subtree.
};

/// Fills a scene, still asleep, with its objects.
using SceneBuilder = std::function<void(Scene&)>;

/// A scene that can be loaded by its name.
struct SceneDefinition {
    std::string name;
    std::string path;  ///< Only reported, never opened.
    SceneBuilder build;
};

}  // namespace Vorn::Engine
