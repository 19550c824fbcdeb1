/*
 * Moves the button to the chosen wrist's hinted pose, and leaves it where it was while there is
 * none.
 */
#include "vorn/samples/social/menu/wrist_menu_invoker.h"

#include "vorn/avatars/hints/avatar_hints.h"

namespace Vorn::Samples {

void WristMenuInvoker::FollowWrist() const {
    using enum Avatars::AvatarHints::NodePosRot;
    if (const auto pose = Avatars::AvatarHints::TryGet(wrist == Wrist::Left ? LeftWrist : RightWrist)) {
        GetTransform().SetPose(pose->position, pose->rotation);
    }
}

}  // namespace Vorn::Samples
