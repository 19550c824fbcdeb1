/*
 * Connects the engine's cameras and render textures to OpenGL. A camera is painted into the target
 * kept for its texture, and from there the picture can be read back as an image, copied to another
 * texture or shown in the window. These three ways out first bind the target for reading; the two
 * that copy also bind a framebuffer for drawing and share one scaling blit. The calls need the
 * context to be current on the calling thread.
 */
#include "vorn/engine/graphics/gl/gl_device.h"

#include <algorithm>
#include <cmath>

#include <SDL_video.h>
#include <glm/gtc/color_space.hpp>

#include "vorn/engine/graphics/gl/gl_scene_painter.h"
#include "vorn/engine/graphics/view/camera.h"
#include "vorn/engine/graphics/view/stage.h"

namespace Vorn::Engine {
namespace {

/// Turns the premultiplied colours of a target into the straight ones of an image.
void Unpremultiply(Image& image) {
    for (int y = 0; y < image.Size().height; ++y) {
        for (int x = 0; x < image.Size().width; ++x) {
            const Color pixel = image.At(x, y);
            // Nothing can be divided out at an alpha of 0, and at 1 both forms are equal.
            if (pixel.a == 0 || pixel.a == 1) continue;
            const Vector3 linear = glm::convertSRGBToLinear(Vector3(pixel.r, pixel.g, pixel.b));
            // The alpha was multiplied into linear light, so the division has to happen there too.
            // A stored 0.5 with an alpha of 0.5 is 0.214 in linear light, becomes 0.428 and is
            // stored as 0.69; dividing the stored value itself would give 1.
            const Vector3 straight = glm::convertLinearToSRGB(linear / pixel.a, 2.4F);
            image.Set(x, y, {straight.r, straight.g, straight.b, pixel.a});
        }
    }
}

/// Scales the whole of what is bound for reading into the middle of what is bound for drawing, as large as fits
/// without distorting it, and blackens the bars that are left where their shapes differ.
void BlitToFit(PixelSize from, PixelSize to) {
    // The smaller ratio wins, so that neither side overflows. A picture of 1600x900 in a window of
    // 800x600 has ratios of 0.5 and 0.67: it is shown at 800x450, with bars of 75 pixels above and
    // below.
    const float scale = std::min(static_cast<float>(to.width) / static_cast<float>(from.width),
                                 static_cast<float>(to.height) / static_cast<float>(from.height));
    const PixelSize shown{static_cast<int>(std::lround(static_cast<float>(from.width) * scale)),
                          static_cast<int>(std::lround(static_cast<float>(from.height) * scale))};
    if (shown != to) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    const int x = (to.width - shown.width) / 2;
    const int y = (to.height - shown.height) / 2;
    // At equal size each pixel is copied exactly; only a scaled picture needs smoothing.
    glBlitFramebuffer(0, 0, from.width, from.height, x, y, x + shown.width, y + shown.height, GL_COLOR_BUFFER_BIT,
                      from == to ? GL_NEAREST : GL_LINEAR);
}

}  // namespace

// The painter holds on to `resources`, which must therefore be declared first: it is then made
// before the painter and destroyed after it.
struct GlDevice::State {
    GlResources resources;
    GlScenePainter painter{resources};
};

GlDevice::GlDevice(std::unique_ptr<GlContext> context)
    : context(std::move(context)), state(std::make_unique<State>()) {}

// `State` is complete only in this file, so the destructor has to be defined here. `state` is
// declared after `context` and so goes first, while there is still a context in which to delete
// its OpenGL objects.
GlDevice::~GlDevice() = default;

void GlDevice::Render(const Camera& camera, const Viewpoint& viewpoint, const RenderTexture& target) {
    state->painter.Paint(camera, viewpoint, state->resources.targets[target]);
}

Image GlDevice::Read(const RenderTexture& texture) {
    state->resources.targets[texture].BindForReading();
    Image image(texture.Size());
    // Rows arrive from the bottom of the framebuffer upwards. At four bytes a pixel they always
    // meet OpenGL's default row alignment of 4, so no padding is written.
    glReadPixels(0, 0, image.Size().width, image.Size().height, GL_RGBA, GL_UNSIGNED_BYTE, image.Data().data());
    Unpremultiply(image);
    return image;
}

void GlDevice::CopyToTexture(const RenderTexture& picture, std::uint32_t textureName) {
    // This framebuffer lasts for one copy. Deleting it at the end leaves the caller's texture
    // alone and returns the drawing binding to the window's framebuffer.
    const auto framebuffer = GlName::Framebuffer();
    state->resources.targets[picture].BindForReading();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textureName, 0);
    BlitToFit(picture.Size(), picture.Size());
}

void GlDevice::ShowInWindow(const RenderTexture& picture) {
    state->resources.targets[picture].BindForReading();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The window's size is asked for each time, so a resize takes effect with the next picture.
    BlitToFit(picture.Size(), context->WindowPixels());
    SDL_GL_SwapWindow(context->NativeWindow());
}

void GlDevice::SetWindowTitle(const std::string& title) {
    if (SDL_Window* window = context->NativeWindow()) SDL_SetWindowTitle(window, title.c_str());
}

void GlDevice::OnPresent() {
    state->resources.DropOrphans();
    for (const Camera* camera : Stage::Current().Cameras()) camera->Render();
}

}  // namespace Vorn::Engine
