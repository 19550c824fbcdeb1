#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/engine/core/scene/component.h"
#include "vorn/engine/core/scene/object_template.h"
#include "vorn/engine/core/scene/transform.h"

namespace Vorn::Engine {

/// A set of layers: bit n stands for layer n.
using LayerMask = std::uint32_t;

namespace Layers {

inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int UI = 5;
inline constexpr int FirstFree = 8;  ///< From here to 31 the layers are the application's.

constexpr LayerMask Mask(int layer) {
    return LayerMask{1} << layer;
}

inline constexpr LayerMask All = ~LayerMask{0};
inline constexpr LayerMask Raycastable = All & ~Mask(IgnoreRaycast);

}  // namespace Layers

/// Whether a look-up sees objects that are not active in the hierarchy.
enum class Inactive { Skip, Include };

/// Which pose an object keeps when it is given another parent.
enum class Keep { WorldPose, LocalPose };

/// A node of the scene graph. It owns its transform, its components and its children. Main thread only.
class SceneObject final : public Trackable {
public:
    std::string name;
    std::string tag;
    int layer = Layers::Default;  ///< From 0 to 31.

    ~SceneObject() override;

    Transform& GetTransform() const { return transform; }

    /// The object's own switch. It is active in the hierarchy when that of every ancestor is on too.
    bool IsActive() const { return active; }
    bool IsActiveInHierarchy() const;
    void SetActive(bool value);

    /// Null for a root object.
    SceneObject* Parent() const { return parent && parent->parent ? parent : nullptr; }
    SceneObject& Root();
    std::size_t ChildCount() const { return children.size(); }
    SceneObject& Child(std::size_t index) const { return *children.at(index); }
    /// A snapshot, so the hierarchy may change while it is walked.
    std::vector<SceneObject*> Children() const;
    /// Whether this is `ancestor` or somewhere below it.
    bool IsWithin(const SceneObject& ancestor) const;

    /// Makes this the last child of `newParent`, or with null a root of the active scene.
    /// Throws if that would make a cycle, or if either object is being destroyed.
    void SetParent(SceneObject* newParent, Keep keep = Keep::WorldPose);

    /// Adds a child. What `build` puts into it is woken together when it returns, or later with whatever is still
    /// being built around it. If `build` throws, no child remains.
    SceneObject& AddChild(std::string childName, const Builder& build = {});
    SceneObject& AddChild(const ObjectTemplate& recipe);

    /// Builds this instance of a template again below `newParent`, with the same name and local pose.
    SceneObject& Copy(SceneObject& newParent) const;

    /// Adds a component. On an object that is awake and active it is created and enabled before this returns, so
    /// there its fields are set through `configure`.
    template <std::derived_from<Component> T, std::invocable<T&> Configure>
    T& Add(Configure&& configure) {
        auto owned = std::make_unique<T>();
        T& component = *owned;
        Attach(std::move(owned));
        configure(component);
        Wake(component);
        return component;
    }

    template <std::derived_from<Component> T>
    T& Add() {
        return Add<T>([](T&) {});
    }

    /// Destroys the object and everything below it at the end of the frame.
    void Destroy();

    /// Destroys them at once. Their memory lasts to the end of the frame, so a component may do this to its own object.
    void DestroyNow();

    /// The first component of this object that is a `T`, which may be an interface; or null.
    template <class T>
    T* Find() const {
        for (const auto& component : components) {
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        }
        return nullptr;
    }

    /// As `Find`, for a component that must be there: throws an error that names what is missing.
    template <class T>
    T& Require() const {
        T* found = Find<T>();
        if (!found) ThrowMissing(typeid(T));
        return *found;
    }

    /// The first `T` on this object or an ancestor, nearest first.
    template <class T>
    T* FindInAncestors(Inactive inactive = Inactive::Include) const {
        T* found = nullptr;
        WalkUp(inactive, [&](const SceneObject& object) { return (found = object.Find<T>()) != nullptr; });
        return found;
    }

    /// As `FindInAncestors`, for a collaborator that must be there: throws an error that names what is missing.
    template <class T>
    T& RequireInAncestors() const {
        T* found = FindInAncestors<T>();
        if (!found) ThrowMissing(typeid(T), " on it or above it");
        return *found;
    }

    /// Throws the error of `Require`, for a collaborator that was looked for in another way (`where`, such as
    /// " in its peer", says how).
    [[noreturn]] void ThrowMissing(const std::type_info& type, std::string_view where = {}) const;

    /// The first `T` on this object or below it, depth first.
    template <class T>
    T* FindInSubtree(Inactive inactive = Inactive::Skip) const {
        T* found = nullptr;
        WalkDown(inactive, [&](const SceneObject& object) { return (found = object.Find<T>()) != nullptr; });
        return found;
    }

    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> found;
        Collect(found);
        return found;
    }

    template <class T>
    std::vector<T*> FindAllInAncestors(Inactive inactive = Inactive::Include) const {
        std::vector<T*> found;
        WalkUp(inactive, [&](const SceneObject& object) { return object.Collect(found); });
        return found;
    }

    template <class T>
    std::vector<T*> FindAllInSubtree(Inactive inactive = Inactive::Skip) const {
        std::vector<T*> found;
        CollectInSubtree(found, inactive);
        return found;
    }

    /// Appends them to a list that the caller keeps, for a search that is made in every frame.
    template <class T>
    void CollectInSubtree(std::vector<T*>& found, Inactive inactive = Inactive::Skip) const {
        WalkDown(inactive, [&](const SceneObject& object) { return object.Collect(found); });
    }

    /// The first object of that name in this subtree, active or not; or null.
    SceneObject* FindByName(std::string_view wanted);

    /// For the physics and animation services: these reach every component of this object that takes steps.
    void NotifyTriggerBegin(Collider& other);
    void NotifyTriggerEnd(Collider& other);
    void NotifyInverseKinematics();

private:
    friend class Component;
    friend class Scene;
    friend class World;

    /// Returns true to end the walk.
    using Visitor = std::function<bool(const SceneObject&)>;

    explicit SceneObject(std::string name);

    template <class T>
    bool Collect(std::vector<T*>& found) const {
        for (const auto& component : components) {
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
        return false;
    }

    void WalkUp(Inactive inactive, const Visitor& visit) const;
    void WalkDown(Inactive inactive, const Visitor& visit) const;
    bool Descend(Inactive inactive, const Visitor& visit) const;

    /// Active in the hierarchy, awake and not being destroyed.
    bool IsLive() const;
    void Wake();
    static void Wake(Component& component);
    void UpdateComponents();
    void Notify(const std::function<void(Component&)>& callback);

    void Attach(std::unique_ptr<Component> component);
    void Remove(Component& component);
    void MoveTo(SceneObject& newParent);
    void MarkSubtreeEnding();
    void MarkSubtreeDestroyed();

    mutable Transform transform{*this};
    SceneObject* parent = nullptr;  ///< For a root object, the nameless top of its scene.
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<SceneObject>> children;
    ObjectTemplate origin;
    LifeStage stage = LifeStage::Built;
    bool active = true;  ///< As the owner set it.
};

}  // namespace Vorn::Engine
