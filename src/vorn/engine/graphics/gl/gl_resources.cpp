/*
 * Holds the OpenGL side of meshes, images and render targets. Meshes and images compare a revision
 * number with that of their source when they are used, and upload again only when it differs. A
 * target is drawn into multisampled buffers between `BeginDrawing` and `EndDrawing`, which
 * resolves them into a plain texture; that texture is what later gets sampled, read or copied.
 * Everything here works through OpenGL's current bindings, so the order of the bind calls matters.
 */
#include "vorn/engine/graphics/gl/gl_resources.h"

#include <fmt/core.h>

#include "vorn/engine/core/system/log.h"

namespace Vorn::Engine {
namespace {

constexpr GLsizei Samples = 4;
constexpr float Anisotropy = 8;

template <class T>
void Fill(GLenum target, const std::vector<T>& items, GLenum usage) {
    glBufferData(target, static_cast<GLsizeiptr>(items.size() * sizeof(T)), items.data(), usage);
}

// With a buffer bound to `GL_ARRAY_BUFFER`, the pointer argument is a byte offset into that
// buffer. The attribute remembers the buffer, so it must be bound before this call.
void DescribeAttribute(GLuint location, GLint floats, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
}

/// Software rendering is slow enough without it.
bool AffordsAnisotropy() {
    const std::string_view renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") && !renderer.starts_with("llvmpipe");
}

void BindNewTexture(GLuint name) {
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    if (AffordsAnisotropy()) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, Anisotropy);
}

void UploadImage(const Image& image) {
    const bool rgba = image.Format() == PixelFormat::Rgba;
    // Rows are tightly packed. With OpenGL's default alignment of 4, a one-channel image 5 pixels
    // wide would be read as if each row took 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_SRGB8_ALPHA8 : GL_R8, image.Size().width, image.Size().height, 0,
                 rgba ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, image.Data().data());
    // An image of one channel is sampled as white, with that channel as its alpha.
    const auto channels = rgba ? std::array<GLint, 4>{GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}
                               : std::array<GLint, 4>{GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, channels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
}

// Attaches to whichever framebuffer is bound for reading, so the caller binds its own first.
// Colour and depth must have the same number of samples for the framebuffer to be complete.
void AttachSamples(GLuint buffer, GLenum format, GLenum attachment, PixelSize size) {
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, Samples, format, size.width, size.height);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
}

}  // namespace

// Only the layout is set up here; the buffers get their contents at the first upload. The vertex
// array is bound first because it records the index buffer and the attributes. Locations 0 to 3
// have to agree with the shaders' inputs.
GlMesh::GlMesh(const Mesh& /*mesh*/) {
    glBindVertexArray(layout);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    DescribeAttribute(0, 3, offsetof(Vertex, position));
    DescribeAttribute(1, 3, offsetof(Vertex, normal));
    DescribeAttribute(2, 2, offsetof(Vertex, uv));
    DescribeAttribute(3, 4, offsetof(Vertex, color));
}

void GlMesh::Draw(const Mesh& mesh) {
    glBindVertexArray(layout);
    if (revision != mesh.Revision()) Upload(mesh.Data());
    // Recorded even when the upload refused the mesh, so a bad mesh is reported once for each
    // revision and not in every frame. Its index count is 0 and the draw call then does nothing.
    revision = mesh.Revision();
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlMesh::Upload(const MeshData& data) {
    indexCount = 0;
    // Indices count from 0, so with 3 vertices an index of 3 is already out of range. The graphics
    // driver need not check this itself.
    if (std::ranges::any_of(data.indices, [&](auto index) { return index >= data.vertices.size(); })) {
        Log::Error("A mesh is not drawn, because a triangle names a vertex that it does not have.");
        return;
    }
    // Data that is uploaded a second time is likely to change again, and the driver is told so.
    const GLenum usage = revision == 0 ? GL_STATIC_DRAW : GL_STREAM_DRAW;
    // The vertex array that `Draw` has bound brings back the index buffer but not this binding,
    // which may belong to another mesh by now.
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    Fill(GL_ARRAY_BUFFER, data.vertices, usage);
    Fill(GL_ELEMENT_ARRAY_BUFFER, data.indices, usage);
    indexCount = static_cast<GLsizei>(data.indices.size());
}

GlImage::GlImage(const ImageTexture& /*texture*/) {
    BindNewTexture(name);
}

void GlImage::Bind(const ImageTexture& texture) {
    glBindTexture(GL_TEXTURE_2D, name);
    // `exchange` hands back the old revision while storing the new one, so unchanged pixels are
    // not sent again.
    if (std::exchange(revision, texture.Revision()) != texture.Revision()) UploadImage(texture.Pixels());
}

GlTarget::GlTarget(const RenderTexture& texture) : size(texture.Size()) {
    // Only the reading framebuffer is touched, since this may happen in the middle of another picture.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled);
    AttachSamples(colorSamples, GL_SRGB8_ALPHA8, GL_COLOR_ATTACHMENT0, size);
    AttachSamples(depthSamples, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT, size);
    if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error(fmt::format("The graphics device cannot draw {}x{} pixels.", size.width, size.height));
    }

    BindNewTexture(picture);
    // Uploading a blank image gives the texture its storage and its mipmap levels, which must
    // exist before it is attached to a framebuffer.
    UploadImage(Image(size));
    BindForReading();
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture, 0);
}

void GlTarget::BeginDrawing() {
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled);
    glViewport(0, 0, size.width, size.height);
    // Shaders put out linear colours; this makes OpenGL encode them as sRGB when it stores them,
    // and blend in linear light.
    glEnable(GL_FRAMEBUFFER_SRGB);
}

void GlTarget::EndDrawing() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
    // Averages the samples of each pixel into the plain texture. Such a blit cannot scale, hence
    // the equal rectangles. The depth is not copied.
    glBlitFramebuffer(0, 0, size.width, size.height, 0, 0, size.width, size.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glDisable(GL_FRAMEBUFFER_SRGB);
    mipmapsStale = true;
}

void GlTarget::BindAsTexture() {
    glBindTexture(GL_TEXTURE_2D, picture);
    // Mipmaps are made when the picture is first sampled after a drawing, so one that is only
    // shown or read never pays for them.
    if (std::exchange(mipmapsStale, false)) glGenerateMipmap(GL_TEXTURE_2D);
}

void GlResources::Bind(const Texture& texture) {
    if (const auto* image = dynamic_cast<const ImageTexture*>(&texture)) {
        images[*image].Bind(*image);
    } else {
        // The cast is to a reference, so a texture of some third kind throws `std::bad_cast`.
        targets[dynamic_cast<const RenderTexture&>(texture)].BindAsTexture();
    }
    // Wrapping is stored with the texture that was just bound, and is set at each bind so that a
    // change of `repeats` takes effect.
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        glTexParameteri(GL_TEXTURE_2D, axis, texture.repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
}

void GlResources::DropOrphans() {
    meshes.DropOrphans();
    images.DropOrphans();
    targets.DropOrphans();
}

}  // namespace Vorn::Engine
