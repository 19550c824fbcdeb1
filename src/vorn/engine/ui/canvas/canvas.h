#pragma once

#include <optional>
#include <vector>

#include "vorn/engine/graphics/renderers/renderer.h"
#include "vorn/engine/graphics/view/camera.h"
#include "vorn/engine/ui/canvas/visible_graphics.h"

namespace Vorn::Engine {

/// Draws the graphics of the tree of rectangles that starts at its object, whose scale turns their units into metres.
///
/// It is read from its -z side: one that is turned like a camera and lies in front of it reads correctly. Its meshes
/// are rebuilt only when it is about to be seen and something on it has changed.
class Canvas final : public Renderer {
public:
    Ref<Camera> eventCamera;
    bool onTop = false;  ///< Whether it shows even through what is in front of it.

    Canvas() { castsShadows = false; }

    /// The camera in whose pixels pointers give their positions: `eventCamera`, or else the main one. May be null.
    Camera* EventCamera() const { return eventCamera ? eventCamera.Get() : Camera::Main(); }

    /// A canvas that is created without one adds an empty one.
    Rectangle& GetRectangle() const { return Object().Require<Rectangle>(); }

    /// The point in the xy plane of `element`, and in its space, that a pointer's position stands for. Nothing without
    /// an event camera, or for a plane that is seen edge-on.
    std::optional<Vector2> PointOn(const Transform& element, const Vector2& screenPosition) const;

    void Emit(const Viewpoint& viewpoint, std::vector<Draw>& draws) override;

private:
    /// All that the meshes are made from, for one graphic.
    struct Layer {
        bool operator==(const Layer&) const = default;

        Graphic::Patches patches;
        Color color;
        Appearance appearance;
    };

    /// A run of patches that share a texture.
    struct Batch {
        std::shared_ptr<Mesh> mesh = MakeMesh();
        Material material{.blending = Blending::Alpha, .twoSided = true};
    };

    void OnCreate() override;

    bool IsSeenFrom(const Viewpoint& viewpoint) const;
    void Refresh();
    void Rebuild();

    std::vector<Layer> layers;
    std::vector<Batch> batches;
};

/// Says how finely pictures that are made at run time for this object's canvas, such as a mirror's, should be drawn.
class CanvasScaler final : public Component {
public:
    float pixelsPerUnit = 1;
};

}  // namespace Vorn::Engine
