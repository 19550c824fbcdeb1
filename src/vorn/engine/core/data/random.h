#pragma once

#include "vorn/engine/core/data/bytes.h"

/// Random numbers, safe from any thread. Only `SecureFill` is fit for secrets.
namespace Vorn::Engine::Random {

/// Uniform in [min, max); `min` when that is empty.
int Integer(int min, int max);

/// Uniform between `min` and `max`.
float Float(float min = 0, float max = 1);

void SecureFill(ByteSpan bytes);

/// Makes the calling thread's `Integer` and `Float` repeatable.
void Seed(std::uint64_t seed);

}  // namespace Vorn::Engine::Random
