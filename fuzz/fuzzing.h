#pragma once

#include <string_view>

#include "vorn/engine/core/data/bytes.h"

namespace Vorn::Fuzzing {

/// Each fuzzer defines this. It is called for one input after another, with the log switched off and the network out of
/// reach; whatever it throws is a finding.
void Try(ByteView input);

/// Makes a finding of a promise that does not hold.
void Require(bool holds, std::string_view promise);

}  // namespace Vorn::Fuzzing
