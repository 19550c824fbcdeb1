/*
 * Keeps the roots as children of one nameless object that has no parent, so that adding a root
 * follows the same build and wake path as adding a child.
 */
#include "vorn/engine/core/scene/scene.h"

namespace Vorn::Engine {

Scene::Scene(std::string name, std::string path)
    : name(std::move(name)), path(std::move(path)), top(new SceneObject({})) {}

std::unique_ptr<Scene> Scene::Make(std::string name, std::string path) {
    return std::unique_ptr<Scene>(new Scene(std::move(name), std::move(path)));
}

SceneObject& Scene::AddObject(std::string objectName, const Builder& build) {
    return top->AddChild(std::move(objectName), build);
}

SceneObject& Scene::AddObject(const ObjectTemplate& recipe) {
    return top->AddChild(recipe);
}

}  // namespace Vorn::Engine
