/*
 * Keeps a template's name, builder and specimen in one shared recipe, so all copies of a template
 * see the same specimen.
 */
#include "vorn/engine/core/scene/object_template.h"

#include "vorn/engine/core/scene/world.h"

namespace Vorn::Engine {

struct ObjectTemplate::Recipe {
    std::string name;
    Builder build;
    Ref<SceneObject> specimen;
};

ObjectTemplate::ObjectTemplate(std::string name, Builder build)
    : recipe(std::make_shared<Recipe>(Recipe{std::move(name), std::move(build)})) {}

const std::string& ObjectTemplate::Name() const {
    return GetRecipe().name;
}

const SceneObject& ObjectTemplate::Inspect() const {
    auto& specimen = GetRecipe().specimen;
    // Made on first use and again if the last one was destroyed, since the `Ref` does not keep it
    // alive.
    if (!specimen) specimen = World::Current().specimens->AddObject(*this);
    return *specimen;
}

ObjectTemplate::Recipe& ObjectTemplate::GetRecipe() const {
    // Every access comes through here, so an empty template throws instead of dereferencing null.
    if (!recipe) throw DestroyedObjectError();
    return *recipe;
}

void ObjectTemplate::Build(SceneObject& object) const {
    GetRecipe().build(object);
}

}  // namespace Vorn::Engine
