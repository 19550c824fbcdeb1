#pragma once

#include "vorn/engine/core/data/bytes.h"

/// Numbers as packets hold them: the most significant byte first.
namespace Vorn::Engine::NetworkOrder {

template <class Number>
Number Read(ByteView bytes, std::size_t offset) {
    return ReadNumber<Number, std::endian::big>(bytes, offset);
}

template <class Number>
void Append(Bytes& bytes, std::type_identity_t<Number> value) {
    bytes.resize(bytes.size() + sizeof(Number));
    WriteNumber<Number, std::endian::big>(bytes, bytes.size() - sizeof(Number), value);
}

}  // namespace Vorn::Engine::NetworkOrder
