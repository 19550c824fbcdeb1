#pragma once

#include "vorn/engine/core/core.h"
#include "vorn/networking/transports/connection_definition.h"

namespace Vorn::Networking {

/// Opens one connection at its first frame and adds it to every router at or below its object. Several routers share
/// it: a message goes to whichever takes it first, and the first to be destroyed ends it.
class SimpleConnection final : public Component {
public:
    std::string Name;  ///< A label for people.
    ConnectionDefinition def;

private:
    void OnFirstFrame() override;
};

}  // namespace Vorn::Networking
