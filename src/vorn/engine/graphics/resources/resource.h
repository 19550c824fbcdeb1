#pragma once

#include <cstdint>

#include "vorn/engine/core/scene/ref.h"

namespace Vorn::Engine {

/// Data that a graphics device copies when it first draws it, and again after each change. The copy goes when the
/// resource does.
class Resource : public Trackable {
public:
    /// Grows with every change, from 1.
    std::uint64_t Revision() const { return revision; }

protected:
    void Revise() { ++revision; }

private:
    std::uint64_t revision = 1;
};

}  // namespace Vorn::Engine
