/*
 * Derives component ids from type names by hashing, and checks that a declared id is used only by
 * the type it was declared for.
 */
#include "vorn/networking/ids/component_id.h"

#include <typeindex>
#include <unordered_map>

#include "vorn/engine/core/data/digest.h"
#include "vorn/engine/core/data/text.h"

namespace Vorn::Messaging {

ComponentId GetPortableHashCode(std::string_view text) {
    // Only 16 bits of the digest are kept, so two different names can share an id.
    return ReadNumber<ComponentId>(Md5(AsBytes(text)));
}

void RequireDeclaredType(const std::type_info& declared, const std::type_info& actual) {
    if (declared == actual) return;
    throw std::logic_error(
        "NetworkComponentId Attribute is attached to an object with a different type than was declared. Did you copy "
        "the attribute and forget to change the class and Id?");
}

ComponentId ComponentIdExtensions::GetNamedComponentId(const std::type_info& type) {
    static std::unordered_map<std::type_index, ComponentId> cache;
    // Looking first matters, since the arguments of emplace are computed even when the key exists;
    // this way each type is hashed once.
    if (!cache.contains(type)) cache.emplace(type, GetPortableHashCode(FullTypeName(type)));
    return cache.at(type);
}

}  // namespace Vorn::Messaging
