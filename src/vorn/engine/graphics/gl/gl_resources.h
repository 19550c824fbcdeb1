#pragma once

#include <unordered_map>

#include "vorn/engine/graphics/gl/gl_name.h"
#include "vorn/engine/graphics/resources/mesh.h"
#include "vorn/engine/graphics/resources/texture.h"

namespace Vorn::Engine {

class GlMesh {
public:
    explicit GlMesh(const Mesh& mesh);

    /// Uploads `mesh` first, if it has changed.
    void Draw(const Mesh& mesh);

private:
    void Upload(const MeshData& data);

    GlName layout = GlName::VertexArray();
    GlName vertices = GlName::Buffer();
    GlName indices = GlName::Buffer();
    GLsizei indexCount = 0;
    std::uint64_t revision = 0;
};

class GlImage {
public:
    explicit GlImage(const ImageTexture& texture);

    /// Uploads `texture` first, if it has changed.
    void Bind(const ImageTexture& texture);

private:
    GlName name = GlName::Texture();
    std::uint64_t revision = 0;
};

/// Multisampled buffers to draw into, and the texture that they are resolved to. Its colours are premultiplied.
class GlTarget {
public:
    /// Throws if the device cannot make one of that size.
    explicit GlTarget(const RenderTexture& texture);

    void BeginDrawing();
    void EndDrawing();

    void BindAsTexture();
    void BindForReading() const { glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved); }

private:
    PixelSize size;
    GlName colorSamples = GlName::Renderbuffer();
    GlName depthSamples = GlName::Renderbuffer();
    GlName multisampled = GlName::Framebuffer();
    GlName picture = GlName::Texture();
    GlName resolved = GlName::Framebuffer();
    bool mipmapsStale = true;
};

/// The device's copies of one kind of resource, each made at its first use.
template <class Source, class Copy>
class GlCache {
public:
    Copy& operator[](const Source& source) {
        // A new resource may have the address of one that has gone.
        const auto found = entries.find(&source);
        if (found != entries.end() && found->second.life.expired()) entries.erase(found);
        return entries.try_emplace(&source, source).first->second.copy;
    }

    void DropOrphans() {
        std::erase_if(entries, [](const auto& entry) { return entry.second.life.expired(); });
    }

private:
    struct Entry {
        explicit Entry(const Source& source) : life(source.GetLifeline()), copy(source) {}

        Lifeline life;
        Copy copy;
    };

    std::unordered_map<const Source*, Entry> entries;
};

struct GlResources {
    /// Binds either kind of texture to the active unit.
    void Bind(const Texture& texture);
    void DropOrphans();

    GlCache<Mesh, GlMesh> meshes;
    GlCache<ImageTexture, GlImage> images;
    GlCache<RenderTexture, GlTarget> targets;
};

}  // namespace Vorn::Engine
