#pragma once

#include "vorn/rooms/protocol/serializable_dictionary.h"

namespace Vorn::Rooms {

/// The room property that names the STUN and TURN servers of the room's voice calls. Peers only read it; the
/// stand-alone server gives it to every room it makes.
inline constexpr std::string_view IceServersKey = "ice-servers";

/// A view of a room. Walking it yields its properties in order.
class IRoom {
public:
    virtual ~IRoom() = default;

    virtual const std::string& Name() const = 0;
    /// Empty for the room of a client that is in none.
    virtual const std::string& UUID() const = 0;
    virtual const std::string& JoinCode() const = 0;
    /// Whether a discovery lists it.
    virtual bool Publish() const = 0;

    std::optional<std::string> operator[](std::string_view key) const { return Properties()[key]; }

    /// An empty value removes the property. Only the room that a client is in can be changed, and its change is sent at
    /// the client's next frame.
    virtual void Set(std::string_view key, std::string_view value) = 0;

    auto begin() const { return Properties().begin(); }
    auto end() const { return Properties().end(); }

private:
    virtual const Dictionaries::SerializableDictionary& Properties() const = 0;
};

/// What people read for a room: its name, or for one without a name its uuid, and its code where it has one. The room
/// of a client that is in none reads as nothing.
std::string DisplayName(const IRoom& room);

}  // namespace Vorn::Rooms
