#pragma once

#include <memory>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

template <auto release>
struct CRelease {
    void operator()(auto* handle) const { release(handle); }
};

/// Owns something of a C library's, which `release` gives back.
template <class T, auto release>
using CHandle = std::unique_ptr<T, CRelease<release>>;

}  // namespace Vorn::Engine
