#pragma once

#include "vorn/samples/social/menu/social_menu.h"

namespace Vorn::Samples {

/// The component of a spawned indicator that is told whose menu it stands for.
class ISocialMenuBindable {
public:
    virtual void Bind(SocialMenu& menu) = 0;

protected:
    ~ISocialMenuBindable() = default;
};

}  // namespace Vorn::Samples
