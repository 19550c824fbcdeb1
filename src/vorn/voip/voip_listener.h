#pragma once

#include "vorn/engine/core/math/math.h"

namespace Vorn::Voip {

/// Knows where a peer hears from. Voice connections ask the first one at or below their router.
class IVoipListener {
public:
    virtual ~IVoipListener() = default;

    /// Null while there is no such point.
    virtual const Transform* ListeningPoint() const = 0;
};

/// Something that a voice can be heard from.
class IVoipAudioSource {
public:
    virtual ~IVoipAudioSource() = default;

    virtual Vector3 Position() const = 0;
    virtual void SetPosition(const Vector3& position) = 0;
};

}  // namespace Vorn::Voip
