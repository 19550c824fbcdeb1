#pragma once

#include "vorn/engine/core/core.h"
#include "vorn/networking/routing/network_connection.h"
#include "vorn/networking/transports/connection_definition.h"

namespace Vorn::Networking {

/// Opens one connection at its first frame and adds it to every router at or below its object. Several routers share
/// it: a message goes to whichever takes it first, and the first to be destroyed ends it. With no router there, the
/// connection stays open, unused, for as long as this component lives.
class SimpleConnection final : public Component {
public:
    std::string Name;  ///< A label for people.
    ConnectionDefinition def;

    /// The connection it opened, or none before its first frame.
    const std::shared_ptr<INetworkConnection>& Connection() const { return connection; }

private:
    void OnFirstFrame() override;
    void OnDestroy() override { connection.reset(); }  ///< The routers it was given to keep theirs.

    std::shared_ptr<INetworkConnection> connection;
};

}  // namespace Vorn::Networking
