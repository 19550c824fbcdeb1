#pragma once

#include <memory>
#include <optional>
#include <string>

#include "vorn/engine/core/scene/ref.h"
#include "vorn/networking/ids/network_id.h"

namespace Vorn::Rooms {

/// A view of a peer. Keep one with `shared_from_this()`: it stays valid, though no longer updated, after the peer has
/// left.
class IPeer : public Trackable, public std::enable_shared_from_this<IPeer> {
public:
    /// Fresh on every run.
    virtual const std::string& UUID() const = 0;

    virtual std::optional<std::string> operator[](std::string_view key) const = 0;

    /// An empty value removes the property, though peers that already know it keep its last value. A change to the
    /// local peer is sent at the room client's next frame; a change to any other stays local.
    virtual void Set(std::string_view key, std::string_view value) = 0;

    /// The id of the peer's router.
    virtual Messaging::NetworkId NetworkObjectId() const = 0;
};

}  // namespace Vorn::Rooms
