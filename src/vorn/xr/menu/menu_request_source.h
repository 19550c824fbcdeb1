#pragma once

#include "vorn/engine/core/core.h"

namespace Vorn::XR {

/// The one place through which requests for the menu pass, from whoever asks to whoever shows it.
class MenuRequestSource final : public Component {
public:
    Event<SceneObject&> OnRequest;  ///< With the object that asked.

    void Request(SceneObject& requester) const { OnRequest.Raise(requester); }
};

}  // namespace Vorn::XR
