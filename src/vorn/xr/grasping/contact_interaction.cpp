/*
 * Turns trigger contacts and controller buttons into grasping and using. Contacts are only
 * recorded as they begin and end; the button listeners, added on the first frame, act on them
 * later, so `controller` must be set by then. What was grasped or used is remembered apart from
 * the contacts, so a release reaches it even after the hand has left it.
 */
#include "vorn/xr/grasping/contact_interaction.h"

#include <algorithm>

#include "vorn/engine/physics/collider.h"

namespace Vorn::XR {

void GraspableObjectGrasper::Grasp(bool grasp) {
    if (!grasp) {
        if (const auto held = std::exchange(grasped, nullptr)) held->Release(*controller);
    } else if (contacted) {
        grasped = contacted->Object().FindInAncestors<IGraspable>();
        if (grasped) grasped->Grasp(*controller);
    }
}

void GraspableObjectGrasper::OnFirstFrame() {
    controller->GripPress.AddListener(this, &GraspableObjectGrasper::Grasp);
}

void GraspableObjectGrasper::OnTriggerBegin(Collider& other) {
    if (other.Object().FindInAncestors<IGraspable>()) contacted = other;
}

void GraspableObjectGrasper::OnTriggerEnd(Collider& other) {
    // Leaving an older contact changes nothing, while leaving the latest forgets it without
    // falling back to one still touched.
    if (contacted == other) contacted = nullptr;
}

void UseableObjectUser::Use(bool state) {
    if (state) {
        for (const Ref<IUseable>& useable : TouchedUseables()) {
            if (!useable) continue;
            // Recorded before the call, so that the release finds it.
            used.push_back(useable);
            useable->Use(*controller);
        }
    } else {
        // The list is emptied first, so calls made from `UnUse` cannot disturb the loop.
        for (const Ref<IUseable>& useable : std::exchange(used, {})) {
            if (useable) useable->UnUse(*controller);
        }
    }
}

void UseableObjectUser::OnFirstFrame() {
    controller->TriggerPress.AddListener(this, &UseableObjectUser::Use);
}

void UseableObjectUser::OnTriggerBegin(Collider& other) {
    if (std::ranges::count(contacted, Ref(other)) == 0) contacted.emplace_back(other);
}

void UseableObjectUser::OnTriggerEnd(Collider& other) {
    std::erase(contacted, Ref(other));
}

std::vector<Ref<IUseable>> UseableObjectUser::TouchedUseables() {
    // Colliders destroyed in contact leave empty handles, which the loop below would dereference.
    std::erase(contacted, nullptr);
    std::vector<Ref<IUseable>> useables;
    for (const Ref<Collider>& collider : contacted) {
        for (IUseable* useable : collider->Object().FindAllInAncestors<IUseable>()) useables.emplace_back(useable);
    }
    return useables;
}

}  // namespace Vorn::XR
