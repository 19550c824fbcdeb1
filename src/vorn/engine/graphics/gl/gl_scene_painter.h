/*
 * Holds what lasts from one picture to the next: the programs, the draw list, the uniform buffer
 * and the shadow map. Paint is the one way in, and runs the private passes in order.
 */
#pragma once

#include "vorn/engine/graphics/gl/gl_resources.h"
#include "vorn/engine/graphics/gl/gl_shaders.h"
#include "vorn/engine/graphics/view/draw_list.h"

namespace Vorn::Engine {

/// The passes of one picture: shadows, what is opaque, the sky, and what is blended.
class GlScenePainter {
public:
    // Needs a current OpenGL context, and `resources` must outlive the painter.
    explicit GlScenePainter(GlResources& resources);

    void Paint(const Camera& camera, const Viewpoint& viewpoint, GlTarget& target);

private:
    void UploadUniforms(const Viewpoint& viewpoint, const Daylight& daylight);
    void PaintShadows();
    void PaintSurfaces(std::span<const Draw* const> draws);
    void PaintSky();
    const GlProgram& Apply(const Material& material);

    GlResources& resources;
    GlShaders shaders;
    DrawList list;
    GlName uniforms = GlName::Buffer();
    GlName shadowMap = GlName::Texture();
    GlName shadowFramebuffer = GlName::Framebuffer();
    GlName noVertices = GlName::VertexArray();
};

}  // namespace Vorn::Engine
