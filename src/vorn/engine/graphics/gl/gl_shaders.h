#pragma once

#include <map>

#include "vorn/engine/graphics/gl/gl_name.h"
#include "vorn/engine/graphics/resources/material.h"

namespace Vorn::Engine {

/// What is the same for all draws of a picture, laid out as the shaders' block of that name. Colours are linear.
struct PictureUniforms {
    Matrix4 worldToClip;
    Matrix4 clipToDirection;
    Matrix4 worldToSun;
    Vector4 eye;
    Vector4 towardsSun;
    Vector4 sunlight;
    Vector4 skyLight;
    Vector4 groundLight;
    Vector4 zenith;
    Vector4 horizon;
    float fogDensity = 0;
    float shadowTexel = 0;  ///< In metres; 0 when there are no shadows.
    Vector2 padding;
};

/// A linked program and where its uniforms are; one that it lacks is -1, which OpenGL ignores.
struct GlProgram {
    static constexpr GLuint PictureBinding = 0;
    static constexpr GLint ShadowUnit = 1;

    /// Throws with the compiler's complaint.
    GlProgram(const char* defines, const char* vertexSource, const char* fragmentSource);

    GlName name = GlName::Program();
    GLint transform;
    GLint normalMatrix;
    GLint color;
    GLint tiling;
    GLint gloss;
    GLint emission;
    GLint opaque;
    GLint premultiplied;
};

/// The programs. Each kind of material gets one without the parts it does not use, which software rendering needs.
class GlShaders {
public:
    GlShaders();

    const GlProgram& For(const Material& material);

    const GlProgram shadow;
    const GlProgram sky;

private:
    std::map<std::pair<Shading, bool>, GlProgram> surfaces;
};

}  // namespace Vorn::Engine
