/*
 * Builds the scene that the UI tests share, a camera and a canvas in the world that Base provides,
 * with helpers that hang elements below a given parent. An element gets its Rectangle before
 * AddWith puts the wanted component on the same object.
 */
#pragma once

#include "support/world_test.h"
#include "vorn/engine/ui/ui.h"

namespace Vorn::Testing {

/// A camera at the origin, and one metre ahead of it a canvas of 400 by 200 units of 5 mm.
template <class Base = WorldTest>
class CanvasFixture : public Base {
protected:
    static SceneObject& AddElement(SceneObject& parent, const Placement& placement = {}) {
        return parent.AddChild("Element", [&](SceneObject& child) { child.Add<Rectangle>().placement = placement; });
    }

    template <class T>
    static T& AddWith(SceneObject& parent, const Placement& placement = {}) {
        return AddElement(parent, placement).template Add<T>();
    }

    Camera& camera = this->AddObject("Camera").template Add<Camera>();
    SceneObject& root = this->AddObject("Canvas", [](SceneObject& object) {
        object.GetTransform().SetLocalPosition(Axis::Forward);
        // The canvas thus spans 2 by 1 metres, which the world positions in the tests rely on.
        object.GetTransform().SetLocalScale(Vector3(0.005F));
        object.Add<Rectangle>().placement.size = {400, 200};
        object.Add<Canvas>();
        object.Add<GraphicRayCaster>();
    });
    // Looked up on root, so it must stay declared after it.
    Canvas& canvas = root.Require<Canvas>();
};

}  // namespace Vorn::Testing
