/*
 * Finds the GLX context that SDL made current, describes it to the OpenXR runtime as the graphics
 * binding of a new session, and makes it current again after the runtime has changed it. The
 * constructor fills the binding once from the calling thread's context, and creating the session
 * and restoring both read those same values. So the window's context must be current on this
 * thread before a binding is built.
 */
#include "vorn/engine/xr/openxr/session/glx_binding.h"

#include <stdexcept>

#include <SDL_video.h>
#include <epoxy/glx.h>

#define XR_USE_PLATFORM_XLIB
#define XR_USE_GRAPHICS_API_OPENGL
#include <openxr/openxr_platform.h>

namespace Vorn::Engine::OpenXR {
namespace {

bool IsGlxCurrent() {
    // A null driver means that SDL has no video running, and it is tested first since a
    // string_view cannot be made from null. An X11 window can also have an EGL context, for which
    // GLX reports none.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && driver == std::string_view("x11") && glXGetCurrentContext();
}

GLXFBConfig ConfigOf(Display* display, GLXContext context) {
    int id = 0;
    int screen = 0;
    glXQueryContext(display, context, GLX_FBCONFIG_ID, &id);
    glXQueryContext(display, context, GLX_SCREEN, &screen);
    const int wanted[] = {GLX_FBCONFIG_ID, id, None};
    int count = 0;
    // The handle frees only the array that GLX allocated; the config copied out of it stays valid.
    const CHandle<GLXFBConfig, XFree> matches(glXChooseFBConfig(display, screen, wanted, &count));
    if (count == 0) throw std::runtime_error("the window's pixel format is unknown");
    return *matches;
}

/// A runtime gives no session to those who have not asked. The answer is left to it to enforce, since a driver's 3.3
/// context often has all that the runtime needs of a later version.
void AskForRequirements(const Instance& instance) {
    // The loader does not export extension functions, so this one is fetched by name.
    const auto ask = Get("offer OpenGL", PFN_xrVoidFunction{}, xrGetInstanceProcAddr, instance.Native(),
                         "xrGetOpenGLGraphicsRequirementsKHR");
    Get("offer OpenGL", XrGraphicsRequirementsOpenGLKHR{XR_TYPE_GRAPHICS_REQUIREMENTS_OPENGL_KHR},
        reinterpret_cast<PFN_xrGetOpenGLGraphicsRequirementsKHR>(ask), instance.Native(), instance.Headset());
}

}  // namespace

struct GlxBinding::Native : XrGraphicsBindingOpenGLXlibKHR {};

GlxBinding::GlxBinding() : native(std::make_unique<Native>()) {
    if (!IsGlxCurrent()) throw std::runtime_error("a headset needs an X11 window");
    native->type = XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR;
    native->xDisplay = glXGetCurrentDisplay();
    native->glxDrawable = glXGetCurrentDrawable();
    native->glxContext = glXGetCurrentContext();
    native->glxFBConfig = ConfigOf(native->xDisplay, native->glxContext);
    int visual = 0;
    glXGetFBConfigAttrib(native->xDisplay, native->glxFBConfig, GLX_VISUAL_ID, &visual);
    native->visualid = static_cast<std::uint32_t>(visual);
}

// A Session declares its binding before its session handle, so this runs after the session is
// destroyed and undoes what that did to the context.
GlxBinding::~GlxBinding() {
    Restore();
}

XrSession GlxBinding::CreateSession(const Instance& instance) const {
    AskForRequirements(instance);
    const XrSessionCreateInfo info{
        .type = XR_TYPE_SESSION_CREATE_INFO, .next = native.get(), .systemId = instance.Headset()};
    const XrSession session = Get("open a session", XrSession{}, xrCreateSession, instance.Native(), &info);
    Restore();
    return session;
}

void GlxBinding::Restore() const {
    if (glXGetCurrentContext() == native->glxContext && glXGetCurrentDrawable() == native->glxDrawable) return;
    glXMakeCurrent(native->xDisplay, native->glxDrawable, native->glxContext);
}

std::vector<std::uint32_t> GlxBinding::Textures(XrSwapchain swapchain) {
    const auto enumerate = [swapchain](std::uint32_t capacity, std::uint32_t* count, XrSwapchainImageOpenGLKHR* out) {
        return xrEnumerateSwapchainImages(swapchain, capacity, count,
                                          reinterpret_cast<XrSwapchainImageBaseHeader*>(out));
    };
    const XrSwapchainImageOpenGLKHR blank{XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR};
    std::vector<std::uint32_t> names;
    // The order is kept, since an acquired image is known only by its index in this list.
    for (const auto& image : List("list its images", blank, enumerate)) names.push_back(image.image);
    return names;
}

}  // namespace Vorn::Engine::OpenXR
