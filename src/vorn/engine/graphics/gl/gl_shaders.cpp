/*
 * Builds the OpenGL programs for surfaces, shadows and the sky from GLSL kept in strings. Each
 * stage is put together from a version line, defines, the common block and its own source, then
 * compiled, linked and checked. The shadow and sky programs are built at once, while surface
 * programs are built when a material first needs them and are kept by shading and by whether there
 * is a texture.
 */
#include "vorn/engine/graphics/gl/gl_shaders.h"

#include <array>
#include <stdexcept>

#include <fmt/core.h>

namespace Vorn::Engine {
namespace {

// In std140 a vec3 starts on 16 bytes, so it lines up with a Vector4 in PictureUniforms. The
// horizon has to be a vec4: after a vec3, fogDensity would slip into its last four bytes and no
// longer match the C++ side. SkyColor weighs the horizon by the sixth power of 1 - height, so at
// height 0.5 only about 0.016 of it is left, and anything below 0 is all horizon.
constexpr auto Common = R"glsl(
layout(std140) uniform PictureUniforms {
    mat4 worldToClip;
    mat4 clipToDirection;
    mat4 worldToSun;
    vec3 eye;
    vec3 towardsSun;
    vec3 sunlight;
    vec3 skyLight;
    vec3 groundLight;
    vec3 zenith;
    vec4 horizon;
    float fogDensity;
    float shadowTexel;
};

vec3 SkyColor(float height) {
    float low = 1.0 - clamp(height, 0.0, 1.0);
    low *= low;
    return mix(zenith, horizon.rgb, low * low * low);
}
)glsl";

// Vertex colours arrive as sRGB and are made linear here, while the `color` uniform is linear
// already. Centroid sampling keeps the tint from being extrapolated beyond the triangle at
// multisampled edges.
constexpr auto SurfaceVertex = R"glsl(
layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec3 vertexNormal;
layout(location = 2) in vec2 vertexUv;
layout(location = 3) in vec4 vertexColor;
uniform mat4 transform;
uniform mat3 normalMatrix;
uniform vec4 color;
uniform vec2 tiling;
centroid out vec4 tint;
out vec2 uv;
out vec3 position;
out vec3 normal;

vec3 Linear(vec3 srgb) {
    return mix(srgb / 12.92, pow((srgb + 0.055) / 1.055, vec3(2.4)), step(0.04045, srgb));
}

void main() {
    position = (transform * vec4(vertexPosition, 1.0)).xyz;
    normal = normalMatrix * vertexNormal;
    uv = vertexUv * tiling;
    tint = color * vec4(Linear(vertexColor.rgb), vertexColor.a);
    gl_Position = worldToClip * vec4(position, 1.0);
}
)glsl";

// Sunshine averages four shadow lookups and fades to full sun over the outer 15% of the map, so
// shadows do not end at a hard border. Gloss 0 to 1 raises the highlight's exponent from 8 to 512.
// A distance field has its edge at alpha 0.5; at 4 texels per pixel each tap reaches 2, so the
// field is steepened 16 / 2 = 8 times. Premultiplied texels are divided by alpha because the last
// line multiplies by it again.
constexpr auto SurfaceFragment = R"glsl(
centroid in vec4 tint;
in vec2 uv;
in vec3 position;
in vec3 normal;
uniform sampler2D mainTexture;
uniform sampler2DShadow shadowMap;
uniform float gloss;
uniform vec3 emission;
uniform bool opaque;
uniform bool premultiplied;
out vec4 result;

float Sunshine(vec3 n) {
    // Looking up a point just off the surface keeps the surface from shading itself.
    vec3 place = (worldToSun * vec4(position + n * (2.5 * shadowTexel), 1.0)).xyz;
    float outside = smoothstep(0.85, 1.0, max(abs(place.x), abs(place.y)));
    place = place * 0.5 + vec3(0.5, 0.5, 0.4999);
    vec2 tap = vec2(0.4, 1.0) / vec2(textureSize(shadowMap, 0));
    float sum = textureLod(shadowMap, place + vec3(tap.x, tap.y, 0.0), 0.0)
              + textureLod(shadowMap, place + vec3(tap.y, -tap.x, 0.0), 0.0)
              + textureLod(shadowMap, place + vec3(-tap.x, -tap.y, 0.0), 0.0)
              + textureLod(shadowMap, place + vec3(-tap.y, tap.x, 0.0), 0.0);
    return shadowTexel > 0.0 ? mix(sum / 4.0, 1.0, outside) : 1.0;
}

vec3 Shade(vec3 albedo) {
    vec3 n = normalize(gl_FrontFacing ? normal : -normal);
    float range = distance(eye, position);
    vec3 towardsEye = (eye - position) / range;
    vec3 sun = sunlight * (max(dot(n, towardsSun), 0.0) * Sunshine(n));
    vec3 diffuse = albedo * (sun + mix(groundLight, skyLight, n.y * 0.5 + 0.5));

    float sharpness = exp2(3.0 + 6.0 * gloss);
    float highlight = pow(max(dot(n, normalize(towardsSun + towardsEye)), 0.0), sharpness) * sharpness * 0.02 * gloss;
    float grazing = 1.0 - clamp(dot(n, towardsEye), 0.0, 1.0);
    float sheen = gloss * gloss * (0.04 + 0.6 * grazing * grazing * grazing);
    vec3 lit = mix(diffuse, SkyColor(reflect(-towardsEye, n).y), sheen) + sun * highlight + emission;

    float fog = range * fogDensity;
    return mix(horizon.rgb, lit, exp(-fog * fog));
}

const float FieldRange = 16.0;  // Texels from alpha 0 to alpha 1.

float Inside(vec2 at, float texelsPerTap) {
    // Mipmaps wear thin strokes away, so they are put off for as long as can be.
    float field = textureLod(mainTexture, at, log2(texelsPerTap) - 2.0).a;
    return clamp((field - 0.5) * max(FieldRange / texelsPerTap, 1.0) + 0.5, 0.0, 1.0);
}

float FieldCoverage() {
    vec2 right = dFdx(uv);
    vec2 up = dFdy(uv);
    vec2 size = vec2(textureSize(mainTexture, 0));
    float texelsPerPixel = max(max(length(right * size), length(up * size)), 1e-3);

    // From afar a stroke is thinner than a pixel, and one tap would miss it.
    vec2 a = 0.125 * right + 0.375 * up;
    vec2 b = 0.375 * right - 0.125 * up;
    float reach = texelsPerPixel / 2.0;
    return (Inside(uv + a, reach) + Inside(uv - a, reach) + Inside(uv + b, reach) + Inside(uv - b, reach)) / 4.0;
}

void main() {
    vec4 surface = tint;
#if TEXTURED && DISTANCE_FIELD
    surface.a *= FieldCoverage();
#elif TEXTURED
    vec4 texel = texture(mainTexture, uv);
    if (premultiplied && !opaque) texel.rgb /= max(texel.a, 1e-4);
    surface *= texel;
#endif
#if LIT
    surface.rgb = Shade(surface.rgb);
#endif
    result = opaque ? vec4(surface.rgb, 1.0) : vec4(surface.rgb * surface.a, surface.a);
}
)glsl";

// Must place points with the same worldToSun that Sunshine uses, or shadows would come away from
// what casts them.
constexpr auto ShadowVertex = R"glsl(
layout(location = 0) in vec3 vertexPosition;
uniform mat4 transform;

void main() {
    gl_Position = worldToSun * (transform * vec4(vertexPosition, 1.0));
}
)glsl";

// The shadow map takes only depth, which is written without the shader's help.
constexpr auto ShadowFragment = "void main() {}";

// One triangle on the far plane that covers the picture.
constexpr auto SkyVertex = R"glsl(
out vec3 direction;

void main() {
    vec2 corner = vec2(gl_VertexID / 2, gl_VertexID % 2) * 4.0 - 1.0;
    direction = (clipToDirection * vec4(corner, 0.0, 1.0)).xyz;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)glsl";

constexpr auto SkyFragment = R"glsl(
in vec3 direction;
out vec4 result;

void main() {
    vec3 ray = normalize(direction);
    float offSun = 1.0 - dot(ray, towardsSun);
    float glow = 0.5 / (1.0 + offSun * 150.0) + 2.0 * (1.0 - smoothstep(0.0003, 0.0006, offSun));
    result = vec4(SkyColor(ray.y) + sunlight * (glow * smoothstep(0.0, 0.1, ray.y)), 1.0);
}
)glsl";

/// Throws with the log of a shader or program that did not come out well.
void Check(GLuint name, GLenum status, PFNGLGETSHADERIVPROC getStatus, PFNGLGETSHADERINFOLOGPROC getLog) {
    GLint succeeded = GL_FALSE;
    getStatus(name, status, &succeeded);
    if (succeeded) return;
    // A longer log is cut to fit, and still ends in a null.
    std::array<char, 2048> log{};
    getLog(name, log.size(), nullptr, log.data());
    throw std::runtime_error(fmt::format("The graphics driver refused a shader: {}", log.data()));
}

void AttachShader(GLuint program, GLenum stage, const char* defines, const char* source) {
    const auto shader = GlName::Shader(stage);
    // GLSL allows nothing but comments and blanks before #version, so it leads. The defines come
    // before the source whose #if lines test them.
    const std::array pieces{"#version 330 core\n", defines, Common, source};
    glShaderSource(shader, pieces.size(), pieces.data(), nullptr);
    glCompileShader(shader);
    Check(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog);
    glAttachShader(program, shader);
}

}  // namespace

GlProgram::GlProgram(const char* defines, const char* vertexSource, const char* fragmentSource) {
    AttachShader(name, GL_VERTEX_SHADER, defines, vertexSource);
    AttachShader(name, GL_FRAGMENT_SHADER, defines, fragmentSource);
    glLinkProgram(name);
    Check(name, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog);

    const auto find = [this](const char* uniform) { return glGetUniformLocation(name, uniform); };
    transform = find("transform");
    normalMatrix = find("normalMatrix");
    color = find("color");
    tiling = find("tiling");
    gloss = find("gloss");
    emission = find("emission");
    opaque = find("opaque");
    premultiplied = find("premultiplied");

    // glUniform1i sets the program in use, so this one has to be made current first. mainTexture
    // is not set and stays at unit 0, the default, which is where materials bind.
    glUseProgram(name);
    glUniform1i(find("shadowMap"), ShadowUnit);
    glUniformBlockBinding(name, glGetUniformBlockIndex(name, "PictureUniforms"), PictureBinding);
}

GlShaders::GlShaders() : shadow("", ShadowVertex, ShadowFragment), sky("", SkyVertex, SkyFragment) {}

const GlProgram& GlShaders::For(const Material& material) {
    const std::pair kind(material.shading, material.mainTexture != nullptr);
    if (const auto found = surfaces.find(kind); found != surfaces.end()) return found->second;
    // A lit material without a texture gives LIT 1, DISTANCE_FIELD 0 and TEXTURED 0. They are
    // numbers because the shader tests them with #if.
    const auto defines = fmt::format("#define LIT {:d}\n#define DISTANCE_FIELD {:d}\n#define TEXTURED {:d}\n",
                                     kind.first == Shading::Lit, kind.first == Shading::DistanceField, kind.second);
    // A map does not move its entries, so references handed out earlier stay good as programs are
    // added. If the build throws, nothing is stored and the next call tries again.
    return surfaces.try_emplace(kind, defines.c_str(), SurfaceVertex, SurfaceFragment).first->second;
}

}  // namespace Vorn::Engine
