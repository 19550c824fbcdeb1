#pragma once

// The server's and the peer's fuzzers read their input as a script, so that seeds can be written by hand and most
// mutations get past the framing. Each line is a few words and then a payload. Any bytes are a script.

#include <string>

#include "vorn/networking/ids/component_id.h"
#include "vorn/networking/ids/network_id.h"

namespace Vorn::Fuzzing {

/// Removes and returns what stands before the first `separator`, or all of `text`.
std::string_view Take(std::string_view& text, char separator = ' ');

std::string Replaced(std::string_view text, std::string_view placeholder, std::string_view value);

/// After a leading "#", numbers that become binary floats. Otherwise the text itself, in which "%" and two hexadecimal
/// digits are one byte, and what stands between "<" and ">" becomes a JSON string.
std::string Payload(std::string_view text);

/// A message: the address and then the payload.
Bytes Addressed(Messaging::NetworkId object, Messaging::ComponentId component, std::string_view payload);

}  // namespace Vorn::Fuzzing
