#pragma once

#include <span>
#include <vector>

#include "vorn/engine/core/scene/event.h"
#include "vorn/engine/core/scene/routine.h"
#include "vorn/engine/xr/xr_device.h"

namespace Vorn::Engine {

enum class XRNode { Head, LeftHand, RightHand };

/// In tracking space: the engine's axes and units, about the tracking origin.
struct XRNodeState {
    XRNode node = XRNode::Head;
    Vector3 position;
    Quaternion rotation;
    Vector3 velocity;
};

/// What tracking space is measured from.
enum class TrackingOrigin {
    Unknown = 0,
    Device = 1,     ///< Where the head was at the last recentring.
    Floor = 2,      ///< A point on the floor of the play area.
    Reference = 4,  ///< A tracking camera or the like.
};

/// The older way to choose an origin: stationary is the device's, room scale the floor's.
enum class TrackingSpace { Stationary = 0, RoomScale = 1 };

/// A source of tracked poses, with an origin of its own.
class IXRInputSubsystem {
public:
    virtual ~IXRInputSubsystem() = default;

    virtual TrackingOrigin Origin() const = 0;
    virtual bool Supports(TrackingOrigin origin) const = 0;

    // These may fail now and succeed in a later frame.
    virtual bool TrySetOrigin(TrackingOrigin origin) = 0;
    virtual bool TryRecenter() = 0;
};

/// The service behind which a headset and its controllers stand. Main thread only.
///
/// It takes its readings in `OnPoll`. Add it before any `TrackedPose`, or those lag a frame behind.
class IXRSystem {
public:
    Event<IXRDevice&> deviceConnected;

    virtual ~IXRSystem() = default;

    /// The world's service, or in a world without one a system that never finds a headset.
    static IXRSystem& Current();

    /// Looks for a runtime and a headset, which may take some frames. It ends whether or not it has found them.
    virtual Routine InitialiseLoader() = 0;
    /// Whether it has found them.
    virtual bool IsInitialised() const = 0;
    /// Begins tracking and showing. Unless the loader is initialised it does nothing.
    virtual void StartSubsystems() = 0;

    /// Whether the world is being shown in a headset.
    virtual bool IsDisplayActive() const = 0;

    virtual std::vector<IXRInputSubsystem*> InputSubsystems() = 0;
    /// Those that are valid, in the order they connected.
    virtual std::vector<IXRDevice*> Devices() = 0;
    /// The nodes that are tracked in this frame.
    virtual std::span<const XRNodeState> NodeStates() const = 0;

    /// Nothing while the node is not tracked.
    std::optional<XRNodeState> FindNode(XRNode node) const;

    // These ask every input subsystem, and do not mind if it fails.
    void SetTrackingSpace(TrackingSpace space);
    void Recenter();
};

}  // namespace Vorn::Engine
