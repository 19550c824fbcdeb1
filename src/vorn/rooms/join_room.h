#pragma once

#include "vorn/engine/core/core.h"

namespace Vorn::Rooms {

/// Has the room client on its own object join a fixed room at the first frame.
class JoinRoom final : public Component {
public:
    std::string Guid;  ///< The room's uuid. When empty, nothing is joined.

private:
    void OnFirstFrame() override;
};

}  // namespace Vorn::Rooms
