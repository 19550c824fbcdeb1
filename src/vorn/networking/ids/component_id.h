#pragma once

#include <cstdint>
#include <string_view>
#include <typeinfo>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Messaging {

/// Tells the components of one network object apart.
using ComponentId = std::uint16_t;

/// The first two bytes of the text's MD5 digest: the same on every platform.
ComponentId GetPortableHashCode(std::string_view text);

/// Throws unless a declaration made for `declared` was found on that very type.
void RequireDeclaredType(const std::type_info& declared, const std::type_info& actual);

/// Gives a component type a fixed id in place of the hash of its name:
///
///     using DeclaredId = NetworkComponentId<RoomClient, 1>;
template <class Declared, ComponentId id>
struct NetworkComponentId {
    /// Throws for a declaration that was copied to, or inherited by, another type.
    static ComponentId GetComponentId(const std::type_info& type) {
        RequireDeclaredType(typeid(Declared), type);
        return id;
    }
};

namespace ComponentIdExtensions {

/// The portable hash of the type's full, dotted name. Main thread only.
ComponentId GetNamedComponentId(const std::type_info& type);

/// The id of a component seen as a `T` whose run-time type is `type`.
template <class T>
ComponentId GetComponentId(const std::type_info& type = typeid(T)) {
    if constexpr (requires { typename T::DeclaredId; }) {
        return T::DeclaredId::GetComponentId(type);
    } else {
        return GetNamedComponentId(type);
    }
}

}  // namespace ComponentIdExtensions

}  // namespace Vorn::Messaging
