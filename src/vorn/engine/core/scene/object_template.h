#pragma once

#include <functional>
#include <memory>
#include <string>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

/// Fills a new object, still asleep, with components and children.
using Builder = std::function<void(SceneObject&)>;

/// A recipe for a subtree, which `SceneObject::AddChild` and `Scene::AddObject` make instances of.
///
/// A cheap value: its copies are the same template and compare equal. One that is default-constructed is empty, and
/// using it throws `DestroyedObjectError`.
class ObjectTemplate {
public:
    ObjectTemplate() = default;

    /// `build` runs for every instance, so what it captures must last as long as the template.
    ObjectTemplate(std::string name, Builder build);

    /// The name that instances are given.
    const std::string& Name() const;

    /// An instance that is never woken, for reading the components and values that the template gives.
    const SceneObject& Inspect() const;

    explicit operator bool() const { return recipe != nullptr; }
    bool operator==(const ObjectTemplate&) const = default;

private:
    friend class SceneObject;
    struct Recipe;

    Recipe& GetRecipe() const;
    void Build(SceneObject& object) const;

    std::shared_ptr<Recipe> recipe;
};

}  // namespace Vorn::Engine
