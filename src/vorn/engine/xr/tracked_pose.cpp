/*
 * Keeps a list of the enabled pose components and, at each poll, copies the pose of each one's
 * node to its object. The list holds plain pointers that it does not own, so a component must
 * leave it before it is destroyed.
 */
#include "vorn/engine/xr/tracked_pose.h"

#include "vorn/engine/core/scene/world.h"

namespace Vorn::Engine {
namespace {

class PoseTracker final : public Service {
public:
    static PoseTracker& Current() { return World::Current().Use<PoseTracker>(); }

    std::vector<const TrackedPose*> poses;

private:
    void OnPoll() override {
        const IXRSystem& system = IXRSystem::Current();
        for (const TrackedPose* pose : poses) {
            if (const auto state = system.FindNode(pose->source)) {
                pose->GetTransform().SetLocalPose(state->position, state->rotation);
            }
        }
    }
};

}  // namespace

void TrackedPose::OnEnable() {
    PoseTracker::Current().poses.push_back(this);
}

void TrackedPose::OnDisable() {
    std::erase(PoseTracker::Current().poses, this);
}

}  // namespace Vorn::Engine
