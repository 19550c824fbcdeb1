/*
 * Draws the camera's view once for each eye and passes the pictures to the runtime. The
 * constructor makes a picture and a swapchain of the same size per eye. `Draw` then locates the
 * eyes, renders into each picture, and has `HandOver` copy it into a swapchain image. `Restore` is
 * called after the swapchain calls, before the engine's own graphics work goes on.
 */
#include "vorn/engine/xr/openxr/session/eyes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <epoxy/gl.h>

#include "vorn/engine/graphics/view/camera.h"

namespace Vorn::Engine::OpenXR {
namespace {

/// Our pictures are sRGB. In any other format the runtime would take them for linear, and show them washed out.
constexpr std::int64_t Format = GL_SRGB8_ALPHA8;

Viewpoint ViewpointOf(const XrView& eye, const Camera& camera, const XRNodeState& head) {
    const Transform& transform = camera.GetTransform();
    // The rotation that takes the head's tracked orientation to the camera's. Applied to an eye,
    // it keeps the eye's small turn relative to the head.
    const Quaternion trackingToWorld = transform.Rotation() * Inverse(head.rotation);
    // Only the eye's offset from the head counts, not where the head is in the room. With nothing
    // rotated, a head at (0, 1.6, 0), an eye at (-0.032, 1.6, 0) and a camera at (10, 2, 0) put
    // the eye at (9.968, 2, 0).
    const Vector3 position = transform.Position() + trackingToWorld * (FromOpenXR(eye.pose.position) - head.position);
    return {.view = ViewMatrix(position, trackingToWorld * FromOpenXR(eye.pose.orientation)),
            .projection = PerspectiveMatrix({std::tan(eye.fov.angleLeft), std::tan(eye.fov.angleDown)},
                                            {std::tan(eye.fov.angleRight), std::tan(eye.fov.angleUp)}, camera.nearPlane,
                                            camera.farPlane)};
}

}  // namespace

Eyes::Eyes(const Instance& instance, const Session& session, GlDevice& device) : session(session), device(device) {
    const auto formats = List("list its image formats", std::int64_t{}, xrEnumerateSwapchainFormats, session.Native());
    if (std::ranges::count(formats, Format) == 0) throw std::runtime_error("the headset takes no sRGB pictures");

    const auto advice = List("describe the eyes", XrViewConfigurationView{XR_TYPE_VIEW_CONFIGURATION_VIEW},
                             xrEnumerateViewConfigurationViews, instance.Native(), instance.Headset(), Stereo);
    // `at` throws if the runtime describes fewer eyes than are needed.
    for (std::size_t i = 0; i < Count; ++i) eyes[i] = CreateEye(advice.at(i));
}

Eyes::~Eyes() {
    // A swapchain must not go while commands that draw into it are under way.
    session.Graphics().Restore();
    // Waits until the commands are done, where a flush would only send them off. The swapchains
    // are destroyed after this body.
    glFinish();
}

std::span<const XrCompositionLayerProjectionView> Eyes::Draw(const Camera& camera, const XRNodeState& head,
                                                             const Frame& frame) {
    // Asked this late, the runtime predicts better than it did for the head at the start of the frame.
    const auto views = LocateViews(frame);
    // An empty result means no picture for this frame; it is not a failure.
    if (!views) return {};
    for (std::size_t i = 0; i < Count; ++i) {
        const XrView& view = (*views)[i];
        camera.Render(ViewpointOf(view, camera, head), *eyes[i].picture);
        // Pose and field of view are passed on as the runtime gave them, unconverted, and must be
        // those that the picture was drawn with, since the runtime corrects for later head
        // movement from them.
        drawn[i] = {.type = XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW,
                    .pose = view.pose,
                    .fov = view.fov,
                    .subImage = HandOver(eyes[i])};
    }
    // A view of a member, which the next call overwrites.
    return drawn;
}

Eyes::Eye Eyes::CreateEye(const XrViewConfigurationView& advice) const {
    const XrSwapchainCreateInfo info{
        .type = XR_TYPE_SWAPCHAIN_CREATE_INFO,
        .usageFlags = XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT | XR_SWAPCHAIN_USAGE_SAMPLED_BIT,
        .format = Format,
        .sampleCount = 1,  // Our pictures come with their edges smoothed.
        .width = advice.recommendedImageRectWidth,
        .height = advice.recommendedImageRectHeight,
        .faceCount = 1,
        .arraySize = 1,
        .mipCount = 1};
    Eye eye{std::make_unique<RenderTexture>(PixelSize{static_cast<int>(info.width), static_cast<int>(info.height)})};
    // Owned from here on, so the swapchain is released if a later step throws.
    eye.swapchain.reset(Get("make a swapchain", XrSwapchain{}, xrCreateSwapchain, session.Native(), &info));
    session.Graphics().Restore();
    eye.textures = GlxBinding::Textures(eye.swapchain.get());
    session.Graphics().Restore();
    return eye;
}

std::optional<std::array<XrView, Eyes::Count>> Eyes::LocateViews(const Frame& frame) const {
    const XrViewLocateInfo info{.type = XR_TYPE_VIEW_LOCATE_INFO,
                                .viewConfigurationType = Stereo,
                                .displayTime = frame.time,
                                .space = frame.space};
    XrViewState state{XR_TYPE_VIEW_STATE};
    // The runtime checks the type of each record that it fills, so both need theirs beforehand.
    std::array<XrView, Count> views{XrView{XR_TYPE_VIEW}, XrView{XR_TYPE_VIEW}};
    std::uint32_t count = 0;
    Check(xrLocateViews(session.Native(), &info, &state, Count, &count, views.data()), "locate the eyes");
    const XrViewStateFlags valid = XR_VIEW_STATE_POSITION_VALID_BIT | XR_VIEW_STATE_ORIENTATION_VALID_BIT;
    // Both bits are needed, as the poses are undefined without them.
    return (state.viewStateFlags & valid) == valid ? std::optional(views) : std::nullopt;
}

// Acquire, wait, write and release must come in this order. The runtime picks the image, and its
// index points into the list that `CreateEye` stored.
XrSwapchainSubImage Eyes::HandOver(const Eye& eye) const {
    const XrSwapchain swapchain = eye.swapchain.get();
    const XrSwapchainImageAcquireInfo acquire{XR_TYPE_SWAPCHAIN_IMAGE_ACQUIRE_INFO};
    const auto index = Get("lend an image", std::uint32_t{}, xrAcquireSwapchainImage, swapchain, &acquire);
    // A wait that timed out would be a success code, which `Check` lets through, and the image
    // would be written too early. Without a limit that cannot happen.
    const XrSwapchainImageWaitInfo wait{.type = XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO, .timeout = XR_INFINITE_DURATION};
    Check(xrWaitSwapchainImage(swapchain, &wait), "free an image");
    session.Graphics().Restore();

    device.CopyToTexture(*eye.picture, eye.textures.at(index));

    const XrSwapchainImageReleaseInfo release{XR_TYPE_SWAPCHAIN_IMAGE_RELEASE_INFO};
    // The image belongs to the runtime again after this, so the copy has to be issued before it.
    Check(xrReleaseSwapchainImage(swapchain, &release), "take an image");
    session.Graphics().Restore();
    // The rectangle starts at the origin and covers the whole picture.
    return {.swapchain = swapchain, .imageRect = {.extent = {eye.picture->Size().width, eye.picture->Size().height}}};
}

}  // namespace Vorn::Engine::OpenXR
