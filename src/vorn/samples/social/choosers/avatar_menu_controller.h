#pragma once

#include "vorn/avatars/avatar_manager.h"
#include "vorn/samples/social/avatar/textured_avatar.h"

namespace Vorn::Samples {

/// Lets buttons choose the local avatar.
class AvatarMenuController final : public Component {
public:
    Ref<Avatars::AvatarManager> manager;

    /// The avatar is replaced at the room client's next frame.
    void ChangeAvatar(const ObjectTemplate& recipe) const;

    TexturedAvatar* GetSkinnable() const { return LocalSkinOf(manager.Get()); }
};

}  // namespace Vorn::Samples
