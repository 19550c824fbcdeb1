/*
 * Ties the life of an OpenGL object to that of a C++ value. Each factory pairs the call that
 * creates a kind of object with the one that deletes it, and the destructor makes that second
 * call, so the context must still be current then. A value can be moved but neither copied nor
 * assigned, which leaves one owner for each name.
 */
#pragma once

#include <utility>

#include <epoxy/gl.h>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

/// Owns one OpenGL object, and converts to its name.
class GlName {
public:
    static GlName Buffer() { return {glGenBuffers, glDeleteBuffers}; }
    static GlName Framebuffer() { return {glGenFramebuffers, glDeleteFramebuffers}; }
    static GlName Renderbuffer() { return {glGenRenderbuffers, glDeleteRenderbuffers}; }
    static GlName Texture() { return {glGenTextures, glDeleteTextures}; }
    static GlName VertexArray() { return {glGenVertexArrays, glDeleteVertexArrays}; }

    static GlName Program() {
        // Programs and shaders are deleted by name alone, so a lambda without captures adapts the
        // call to the array form of `Destroy`.
        return {glCreateProgram(), [](GLsizei, const GLuint* name) { glDeleteProgram(*name); }};
    }

    static GlName Shader(GLenum stage) {
        return {glCreateShader(stage), [](GLsizei, const GLuint* name) { glDeleteShader(*name); }};
    }

    // The source is left with 0, which its destructor skips; otherwise the object would be deleted
    // twice.
    GlName(GlName&& other) noexcept : name(std::exchange(other.name, 0)), destroy(other.destroy) {}

    ~GlName() {
        if (name != 0) destroy(1, &name);
    }

    operator GLuint() const { return name; }

private:
    using Create = void (*)(GLsizei, GLuint*);
    using Destroy = void (*)(GLsizei, const GLuint*);

    GlName(Create create, Destroy destroy) : destroy(destroy) { create(1, &name); }
    GlName(GLuint name, Destroy destroy) : name(name), destroy(destroy) {}

    GLuint name = 0;
    Destroy destroy;
};

}  // namespace Vorn::Engine
