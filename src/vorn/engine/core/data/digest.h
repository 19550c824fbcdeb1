#pragma once

#include <array>

#include "vorn/engine/core/data/bytes.h"

namespace Vorn::Engine {

// Safe from any thread.
std::array<std::uint8_t, 16> Md5(ByteView data);
std::array<std::uint8_t, 20> Sha1(ByteView data);
std::array<std::uint8_t, 32> Sha256(ByteView data);

}  // namespace Vorn::Engine
