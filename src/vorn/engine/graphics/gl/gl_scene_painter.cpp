/*
 * Draws one picture of the scene in a fixed order of passes. Paint gathers the draws, uploads the
 * uniforms that the programs share and fills the shadow map, and only then opens the target for
 * the opaque surfaces, the sky and the blended surfaces. The passes pass state on through OpenGL
 * itself, so each one sets the depth, blend and cull state it relies on. Colours are made linear
 * here and are written premultiplied by alpha.
 */
#include "vorn/engine/graphics/gl/gl_scene_painter.h"

#include <glm/gtc/color_space.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "vorn/engine/graphics/view/camera.h"
#include "vorn/engine/graphics/view/stage.h"

namespace Vorn::Engine {
namespace {

constexpr GLsizei ShadowSide = DrawList::ShadowMapSide;

// Alpha is not gamma-encoded, and the conversion leaves it as it is.
Vector4 Linear(const Color& color) {
    return glm::convertSRGBToLinear(Vector4(color.r, color.g, color.b, color.a));
}

void Switch(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

// glClear obeys the depth mask, so this must come before a depth clear, or a mask left off by
// blended draws would keep the old depths. GL_LEQUAL lets the sky, drawn at depth 1, pass against
// a buffer cleared to 1.
void BeginSolidPass() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

void Clear(const Color& color) {
    // White at alpha 0.5 clears to 0.5 in all four channels.
    const Vector3 premultiplied = Vector3(Linear(color)) * color.a;
    BeginSolidPass();
    glClearColor(premultiplied.r, premultiplied.g, premultiplied.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Blended surfaces are tested against depth but do not write it, so they do not hide each other.
// With the depth test off, OpenGL writes no depth either, so a material that is on top leaves
// none.
void SetRasterState(const Material& material) {
    Switch(GL_CULL_FACE, !material.twoSided);
    Switch(GL_DEPTH_TEST, !material.onTop);
    Switch(GL_BLEND, material.blending != Blending::Opaque);
    glDepthMask(material.blending == Blending::Opaque);
    // The shader has already multiplied by alpha, so the source factor is one. A source of 0.2 at
    // alpha 0.5 over 0.6 gives 0.2 + 0.5 * 0.6 = 0.5, or 0.8 when additive.
    glBlendFunc(GL_ONE, material.blending == Blending::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

GlScenePainter::GlScenePainter(GlResources& resources) : resources(resources) {
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, ShadowSide, ShadowSide, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // The default minifying filter wants mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The shader reads this through a sampler2DShadow, which needs the compare mode: a lookup
    // returns how much of it is lit, not a depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

void GlScenePainter::Paint(const Camera& camera, const Viewpoint& viewpoint, GlTarget& target) {
    const Daylight daylight = Stage::Current().GetDaylight();
    // Must come before the uniforms and the shadows, as both ask the list for its sun.
    list.Gather(camera, viewpoint, daylight);
    UploadUniforms(viewpoint, daylight);
    if (list.Sun()) PaintShadows();

    target.BeginDrawing();
    Clear(camera.clearColor.value_or(Colors::Black));
    glActiveTexture(GL_TEXTURE0 + GlProgram::ShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    // Materials bind their textures to the active unit, so unit 0 has to be active again, or they
    // would replace the shadow map.
    glActiveTexture(GL_TEXTURE0);
    PaintSurfaces(list.Opaque());
    // After the opaque surfaces, the sky fills only what they left at the far plane. Blended
    // surfaces leave no depth, so a sky drawn after them would paint over them.
    if (!camera.clearColor) PaintSky();
    PaintSurfaces(list.Blended());
    target.EndDrawing();
}

void GlScenePainter::UploadUniforms(const Viewpoint& viewpoint, const Daylight& daylight) {
    const auto& sun = list.Sun();
    // Dropping the translation from the view makes clipToDirection give directions from the eye. A
    // fog distance of 200 becomes a density of 0.005, and 0 or less means no fog. A sun projection
    // scale of 0.05 spans 40 metres, so 1000 texels a side would make each 0.04.
    const PictureUniforms values{
        .worldToClip = viewpoint.WorldToClip(),
        .clipToDirection = glm::inverse(viewpoint.projection * Matrix4(glm::mat3(viewpoint.view))),
        .worldToSun = sun ? sun->WorldToClip() : Matrix4(),
        .eye = {viewpoint.Position(), 1},
        .towardsSun = {Normalized(daylight.towardsSun), 0},
        .sunlight = Linear(daylight.sunlight),
        .skyLight = Linear(daylight.skyLight),
        .groundLight = Linear(daylight.groundLight),
        .zenith = Linear(daylight.zenith),
        .horizon = Linear(daylight.horizon),
        .fogDensity = daylight.fogDistance > 0 ? 1 / daylight.fogDistance : 0,
        .shadowTexel = sun ? 2 / (sun->projection[0][0] * ShadowSide) : 0,
    };
    // This also binds the buffer to the general target, which glBufferData writes to.
    glBindBufferBase(GL_UNIFORM_BUFFER, GlProgram::PictureBinding, uniforms);
    glBufferData(GL_UNIFORM_BUFFER, sizeof values, &values, GL_STREAM_DRAW);
}

void GlScenePainter::PaintShadows() {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glViewport(0, 0, ShadowSide, ShadowSide);
    BeginSolidPass();
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(shaders.shadow.name);
    for (const Draw* draw : list.ShadowCasters()) {
        glUniformMatrix4fv(shaders.shadow.transform, 1, GL_FALSE, glm::value_ptr(draw->transform));
        resources.meshes[*draw->mesh].Draw(*draw->mesh);
    }
}

// Material state is applied only when the material differs from the previous draw's, so neighbours
// that share one save the switch. Each draw needs a mesh and a material.
void GlScenePainter::PaintSurfaces(std::span<const Draw* const> draws) {
    const Material* material = nullptr;
    const GlProgram* program = nullptr;
    for (const Draw* draw : draws) {
        if (draw->material != material) {
            material = draw->material;
            program = &Apply(*material);
        }
        // Front faces wind clockwise. A mirroring transform reverses that, which would otherwise
        // cull the wrong side and flip the normals in the shader.
        glFrontFace(IsMirroring(draw->transform) ? GL_CCW : GL_CW);
        glUniformMatrix4fv(program->transform, 1, GL_FALSE, glm::value_ptr(draw->transform));
        glUniformMatrix3fv(program->normalMatrix, 1, GL_FALSE, glm::value_ptr(NormalMatrix(draw->transform)));
        resources.meshes[*draw->mesh].Draw(*draw->mesh);
    }
}

void GlScenePainter::PaintSky() {
    BeginSolidPass();
    glUseProgram(shaders.sky.name);
    // The core profile refuses to draw without a vertex array, even though the shader makes its
    // corners from gl_VertexID.
    glBindVertexArray(noVertices);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

const GlProgram& GlScenePainter::Apply(const Material& material) {
    const GlProgram& program = shaders.For(material);
    glUseProgram(program.name);
    glUniform4fv(program.color, 1, glm::value_ptr(Linear(material.color)));
    glUniform3fv(program.emission, 1, glm::value_ptr(Linear(material.emission)));
    glUniform2fv(program.tiling, 1, glm::value_ptr(material.tiling));
    glUniform1f(program.gloss, material.gloss);
    glUniform1i(program.opaque, material.blending == Blending::Opaque);
    if (const Texture* texture = material.mainTexture.get()) {
        resources.Bind(*texture);
        // Render textures hold premultiplied colours, which the shader must divide by alpha before
        // it tints them.
        glUniform1i(program.premultiplied, dynamic_cast<const RenderTexture*>(texture) != nullptr);
    }
    SetRasterState(material);
    return program;
}

}  // namespace Vorn::Engine
