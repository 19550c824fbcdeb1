#pragma once

#include <string>

#include "vorn/engine/core/data/bytes.h"

namespace Vorn::Engine {

/// The standard alphabet, padded, on one line.
std::string ToBase64(ByteView bytes);

/// Passes over white space. Throws `std::invalid_argument` for anything else that is not padded base64.
Bytes FromBase64(std::string_view text);

}  // namespace Vorn::Engine
